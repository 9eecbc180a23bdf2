#pragma once
// Makes its object touchable: the input router hit-tests this rectangle (the object's widget
// rectangle when `size` is zero), topmost first. Switch it off (SetEnabled(false)) to make
// the object ignore the pointer. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

class UICollider : public Component {
 public:
  Vector2 center{0, 0};
  Vector2 size{0, 0};  // zero: the widget on the same object

  // The touchable rectangle in the object's local space.
  UIRectF localRect() const;
};
