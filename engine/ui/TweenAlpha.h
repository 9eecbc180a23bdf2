#pragma once
// Tweens the alpha of the widget and the panel on its object. Main thread only.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

class TweenAlpha : public UITweener {
 public:
  float from = 1;
  float to = 1;
  float value() const { return value_; }

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  float value_ = 1;
};
