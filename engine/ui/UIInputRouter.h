#pragma once
// Routes pointers and keyboard input to widgets. UISystem calls Pointer for every touch of the
// input system (the desktop mouse is one of them) in the Input phase, in screen pixels, origin
// bottom-left; tests may call it directly. A press goes to the topmost object with an enabled
// UICollider under it (panel depth, then widget depth, then drawing order) and that object
// keeps the pointer until it is released. A press that hits no widget goes to the fall-through
// handlers (the app connects the 3D colliders there). Typed text and editing keys go to the
// selected object's UIInput. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/Input.h"

class GameObject;
class UISystem;
struct UIPointerEvent;

// A pointer's phases are the input system's touch phases.
using PointerPhase = TouchPhase;
enum class UIKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

class UIInputRouter {
 public:
  explicit UIInputRouter(UISystem& ui) : ui_(ui) {}

  // True when a widget has this pointer (it was pressed on one).
  bool Pointer(int id, PointerPhase phase, Vector2 screenPixel);
  // UTF-8 text typed on the keyboard (SDL_TEXTINPUT), and editing keys.
  void Text(std::string_view utf8);
  void Key(UIKey key);

  // The topmost touchable object at a point in UI space, or null.
  GameObject* HitTest(Vector2 uiPoint) const;
  GameObject* selectedObject() const;
  // Moves keyboard focus (OnSelect(false) to the old object, OnSelect(true) to the new one).
  void Select(GameObject* object);
  // A pointer moving further than this (virtual pixels) from where it went down is a drag,
  // and its release is no click.
  float dragThreshold = 12.0f;
  // Called for pointers that no widget took: press, moves and release of that pointer.
  // Return value ignored; the handler decides what it hits.
  void AddFallthrough(std::function<void(int id, PointerPhase phase, Vector2 screenPixel)> handler);

 private:
  struct Tracked {
    GameObject* object = nullptr;
    std::weak_ptr<void> token;
    Vector2 pressPosition{0, 0};
    Vector2 lastPosition{0, 0};
    bool dragging = false;
    bool fallthrough = false;
  };
  UISystem& ui_;
  std::map<int, Tracked> pointers_;
  GameObject* selected_ = nullptr;
  std::weak_ptr<void> selectedToken_;
  std::vector<std::function<void(int, PointerPhase, Vector2)>> fallthrough_;

  void Send(GameObject* object, const std::function<void(class UIEventHandler&)>& call) const;
};
