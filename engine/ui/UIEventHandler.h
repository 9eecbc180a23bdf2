#pragma once
// What a UI component implements to hear the pointer. The input router calls these on every
// enabled component of the touched object that implements the interface, on the main thread,
// from the app's input step. Positions are UI virtual pixels (screen centre origin, y up).
#include "engine/core/Math.h"

struct UIPointerEvent {
  int id = 0;
  Vector2 position{0, 0};       // where the pointer is now
  Vector2 pressPosition{0, 0};  // where it went down
  Vector2 delta{0, 0};          // movement since the last event of this pointer
};

class UIEventHandler {
 public:
  virtual ~UIEventHandler() = default;
  // Pointer went down on this object (true) or came up after it went down here (false).
  virtual void OnPress(bool /*pressed*/, const UIPointerEvent&) {}
  // Pointer came up over the object it went down on without having dragged.
  virtual void OnClick(const UIPointerEvent&) {}
  // The pointer moved further than the drag threshold; then every move; then its release.
  virtual void OnDragStart(const UIPointerEvent&) {}
  virtual void OnDrag(const UIPointerEvent&) {}
  virtual void OnDragEnd(const UIPointerEvent&) {}
  // Keyboard focus came (true) or went (false): set by pressing an object.
  virtual void OnSelect(bool /*selected*/) {}
};
