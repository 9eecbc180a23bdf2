#include "screens/SetUp.h"

#include <cmath>

#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "screens/ScreenKit.h"

void SetUp::Start() {
  if (SoundSlider) SoundSlider->SetValue(PlayerPrefs::GetFloat("hitVolume", 0.75f));
  if (ShakeSlider) ShakeSlider->SetValue(PlayerPrefs::GetFloat("shakeLevel", 1.0f));
  if (camShakeSlider) camShakeSlider->SetValue(PlayerPrefs::GetFloat("camShakeLevel", 1.0f));
  if (DelaySlider) DelaySlider->SetValue(SliderOfDelay(PlayerPrefs::GetFloat("DelayTime", 0.0f)));
  ScreenKit::SetText(V, std::string("Version No. ") + kVersion);
  ShowDelay();
  ready_ = true;
}

// The sliders call these from their change handlers; setting them up above stores nothing.
void SetUp::SetVolume() {
  if (ready_ && SoundSlider) PlayerPrefs::SetFloat("hitVolume", SoundSlider->value());
}
void SetUp::SetShake() {
  if (ready_ && ShakeSlider) PlayerPrefs::SetFloat("shakeLevel", ShakeSlider->value());
}
void SetUp::SetCamShake() {
  if (ready_ && camShakeSlider) PlayerPrefs::SetFloat("camShakeLevel", camShakeSlider->value());
}
void SetUp::SetDelay() {
  if (!ready_ || !DelaySlider) return;
  PlayerPrefs::SetFloat("DelayTime", DelayOfSlider(DelaySlider->value()));
  ShowDelay();
}

void SetUp::ShowDelay() {
  if (!delayValue) return;
  const int ms = int(std::lround(PlayerPrefs::GetFloat("DelayTime", 0.0f) * 1000));
  ScreenKit::SetText(delayValue, (ms > 0 ? "+" : "") + std::to_string(ms) + " ms");
}
