#pragma once
// Scrolls the content of a clipped UIPanel on the same object: dragging (on the view's own
// UICollider or on children with UIDragScrollView) moves the panel's object along `movement`
// and shifts the clip offset back, so the clip region stays while the content moves. After a
// release the content coasts with its momentum and, with `restrictWithinPanel`, springs back
// (SpringPanel) so that it covers the clip region. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIGeometry.h"

enum class UIScrollMovement { Horizontal, Vertical, Unrestricted };

class UIScrollView : public Component, public UIEventHandler {
 public:
  UIScrollMovement movement = UIScrollMovement::Horizontal;
  float momentumAmount = 35.0f;
  float dampenStrength = 9.0f;
  bool restrictWithinPanel = true;
  std::function<void()> onDragStarted;
  std::function<void()> onDragFinished;

  bool isDragging() const { return dragging_; }
  // Moves the content by `delta` in its parent's space (along the allowed axes).
  void MoveRelative(Vector3 delta);
  // Springs (or jumps, with `instant`) back inside the clip region; false when already inside.
  bool RestrictWithinBounds(bool instant);
  // Bounds of every widget under the view, in the panel's local space.
  UIRectF contentBounds() const;

  // Forwarded pointer events (from its own collider or a UIDragScrollView).
  void Press(bool down);
  void Drag(Vector2 uiDelta);

  void OnPress(bool down, const UIPointerEvent&) override { Press(down); }
  void OnDrag(const UIPointerEvent& e) override { Drag(e.delta); }

 protected:
  void LateUpdate() override;

 private:
  bool pressed_ = false;
  bool dragging_ = false;
  Vector3 momentum_{0, 0, 0};
  Vector3 Constrain(Vector3 delta) const;
};

// On a child of a scroll view: drags on this object scroll the view.
class UIDragScrollView : public Component, public UIEventHandler {
 public:
  UIScrollView* scrollView = nullptr;  // null: the nearest one above

  void OnPress(bool down, const UIPointerEvent&) override;
  void OnDrag(const UIPointerEvent& e) override;

 private:
  UIScrollView* Find();
};
