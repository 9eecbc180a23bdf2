#pragma once
// Tweens its object's local Euler angles (degrees, each angle on its own, so 0 to 360 is a full turn). Main thread
// only.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

class TweenRotation : public UITweener {
 public:
  Vector3 from{0, 0, 0};
  Vector3 to{0, 0, 0};
  Vector3 value() const { return value_; }

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  Vector3 value_{0, 0, 0};
};
