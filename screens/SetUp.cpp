/*
 * Fills the sliders from the stored settings, then writes each slider's value back from its own
 * handler. The handlers do nothing until Start sets ready_ as its last step, so anything that
 * moves a slider during setup belongs before that line.
 */
#include "screens/SetUp.h"

#include <cmath>

#include "data/PrefKeys.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"

void SetUp::Start() {
  if (SoundSlider) SoundSlider->SetValue(PrefKeys::hitVolume.Get());
  if (ShakeSlider) ShakeSlider->SetValue(PrefKeys::shakeLevel.Get());
  if (camShakeSlider) camShakeSlider->SetValue(PrefKeys::camShakeLevel.Get());
  if (DelaySlider) DelaySlider->SetValue(SliderOfDelay(PrefKeys::DelayTime.Get()));
  UIKit::SetText(V, std::string("Version No. ") + kVersion);
  ShowDelay();
  ready_ = true;
}

// The sliders call these from their change handlers; setting them up above stores nothing.
void SetUp::SetVolume() {
  if (ready_ && SoundSlider) PrefKeys::hitVolume.Set(SoundSlider->value());
}
void SetUp::SetShake() {
  if (ready_ && ShakeSlider) PrefKeys::shakeLevel.Set(ShakeSlider->value());
}
void SetUp::SetCamShake() {
  if (ready_ && camShakeSlider) PrefKeys::camShakeLevel.Set(camShakeSlider->value());
}
void SetUp::SetDelay() {
  if (!ready_ || !DelaySlider) return;
  PrefKeys::DelayTime.Set(DelayOfSlider(DelaySlider->value()));
  ShowDelay();
}

void SetUp::ShowDelay() {
  if (!delayValue) return;
  // Rounding, not truncation, keeps a float just under 0.05 from showing as 49. Slider 0.75 gives
  // +0.05 s and "+50 ms", 0.25 gives "-50 ms", and the middle "0 ms".
  const int ms = int(std::lround(PrefKeys::DelayTime.Get() * 1000));
  UIKit::SetText(delayValue, (ms > 0 ? "+" : "") + std::to_string(ms) + " ms");
}
