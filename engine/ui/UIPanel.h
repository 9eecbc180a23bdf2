#pragma once
// A group of widgets drawn together: its alpha multiplies theirs, its depth orders it among
// the other panels (higher draws later, on top), and with `clipping` on it cuts what its
// widgets draw (and where they can be touched) to `clipRange`. Every widget belongs to its
// nearest panel above it. A disabled panel draws nothing and takes no touches.
// Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIGeometry.h"

class UIPanel : public Component {
 public:
  float alpha = 1.0f;
  int depth = 0;
  bool clipping = false;
  // Centre x, y and size w, h of the clip region, in the panel's local space.
  Vector4 clipRange{0, 0, 720, 1280};
  // Added to the clip centre. Scroll views move the panel and shift this the other way so
  // the clip region stays where it is on screen while the content moves.
  Vector2 clipOffset{0, 0};

  float finalAlpha() const;
  // The clip region in the panel's local space.
  UIRectF localClipRect() const;
  void SetAlpha(float a) { alpha = Mathf::Clamp01(a); }
};
