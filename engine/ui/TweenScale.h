#pragma once
// Tweens its object's local scale. Main thread only.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

class TweenScale : public UITweener {
 public:
  Vector3 from{1, 1, 1};
  Vector3 to{1, 1, 1};
  Vector3 value() const { return value_; }

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  Vector3 value_{1, 1, 1};
};
