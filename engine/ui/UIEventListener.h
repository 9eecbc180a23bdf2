#pragma once
// Pointer callbacks as plain functions, for objects that need no component of their own:
//   UIEventListener::Get(go)->onClick = [](GameObject* go) { ... };
// Needs a UICollider on the object. Main thread only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/UIEventHandler.h"

class UIEventListener : public Component, public UIEventHandler {
 public:
  std::function<void(GameObject*)> onClick;
  std::function<void(GameObject*, bool)> onPress;
  std::function<void(GameObject*, Vector2)> onDrag;  // delta in virtual pixels
  std::function<void(GameObject*)> onDragStart;
  std::function<void(GameObject*)> onDragEnd;
  std::function<void(GameObject*, bool)> onSelect;

  // The object's listener, added when it has none.
  static UIEventListener* Get(GameObject* go);

  void OnPress(bool down, const UIPointerEvent&) override {
    if (onPress) onPress(gameObject(), down);
  }
  void OnClick(const UIPointerEvent&) override {
    if (onClick) onClick(gameObject());
  }
  void OnDragStart(const UIPointerEvent&) override {
    if (onDragStart) onDragStart(gameObject());
  }
  void OnDrag(const UIPointerEvent& e) override {
    if (onDrag) onDrag(gameObject(), e.delta);
  }
  void OnDragEnd(const UIPointerEvent&) override {
    if (onDragEnd) onDragEnd(gameObject());
  }
  void OnSelect(bool selected) override {
    if (onSelect) onSelect(gameObject(), selected);
  }
};
