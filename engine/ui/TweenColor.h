#pragma once
// Tweens the colour (alpha included) of the widget on its object. Main thread only.
#include "engine/core/Math.h"
#include "engine/ui/UITweener.h"

class TweenColor : public UITweener {
 public:
  Color from = Color::white();
  Color to = Color::white();
  Color value() const { return value_; }

 protected:
  void OnUpdate(float v, bool finished) override;

 private:
  Color value_ = Color::white();
};
