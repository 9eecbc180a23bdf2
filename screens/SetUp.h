#pragma once
// The settings screen: hit-sound volume, vibration strength, camera shake and audio delay
// (the delay slider's middle is no delay; its ends are -0.1 and +0.1 seconds), the version
// line, and on the desktop the window's size and fullscreen. Each slider change is stored at
// once. Main thread only.
#include <string>

#include "engine/core/Component.h"

class UILabel;
class UISlider;

class SetUp : public Component {
 public:
  static constexpr const char* kVersion = "1.0.0";

  UISlider* SoundSlider = nullptr;
  UISlider* ShakeSlider = nullptr;
  UISlider* camShakeSlider = nullptr;
  UISlider* DelaySlider = nullptr;
  UILabel* V = nullptr;
  UILabel* delayValue = nullptr;  // the delay in milliseconds beside its slider

  void SetVolume();
  void SetShake();
  void SetDelay();
  void SetCamShake();
  // The stored delay of a slider value, and the slider value of a stored delay.
  static float DelayOfSlider(float value) { return value * 0.2f - 0.1f; }
  static float SliderOfDelay(float delay) { return delay * 5.0f + 0.5f; }

 protected:
  void Start() override;

 private:
  bool ready_ = false;
  void ShowDelay();
};
