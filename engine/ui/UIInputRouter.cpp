/*
 * Finds the topmost touchable under a press and turns each pointer's phases into handler calls on
 * that object. The Began phase creates a Tracked entry that fixes the target, and later phases
 * find it by pointer id, so a pointer that never began is ignored. Handlers may destroy objects,
 * so stored object pointers are paired with a weak life token that is tested before use. Focus
 * follows the press, and typed text and keys go to the focused object.
 */
#include "engine/ui/UIInputRouter.h"

#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIEventHandler.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UISystem.h"

namespace {
// An object without components yields an empty token, which counts as expired, so selectedObject()
// reports null for it.
std::weak_ptr<void> TokenOf(GameObject* go) {
  if (!go) return {};
  if (const UICollider* c = go->GetComponent<UICollider>()) return c->LifeToken();
  return go->components().empty() ? std::weak_ptr<void>() : go->components().front()->LifeToken();
}
}  // namespace

void UIInputRouter::AddFallthrough(std::function<void(int, PointerPhase, Vector2)> handler) {
  fallthrough_.push_back(std::move(handler));
}

GameObject* UIInputRouter::HitTest(Vector2 uiPoint) const {
  const UISystem::Touchable* best = nullptr;
  const auto all = ui_.CollectTouchables();
  for (const auto& t : all) {
    if (t.clipped && !t.clip.Contains(uiPoint)) continue;
    // The point is taken into the touchable's own space, so a turned or scaled one can still be
    // tested against an upright rectangle.
    const Vector4 local = glm::inverse(t.toUI) * Vector4(uiPoint, 0, 1);
    if (!t.localRect.Contains({local.x, local.y})) continue;
    // Compared left to right: panel depth 1 with widget depth 0 beats panel depth 0 with widget
    // depth 99. On a full tie the one collected first stays.
    if (!best || std::tie(t.panelDepth, t.panelOrder, t.depth, t.order) >
                     std::tie(best->panelDepth, best->panelOrder, best->depth, best->order))
      best = &t;
  }
  return best ? best->object : nullptr;
}

void UIInputRouter::Send(GameObject* object, const std::function<void(UIEventHandler&)>& call) const {
  if (!object || object->destroyed()) return;
  // The handlers are gathered before any is called, since a call may change the component list;
  // the token skips those that died meanwhile.
  std::vector<std::pair<UIEventHandler*, std::weak_ptr<void>>> handlers;
  for (const auto& c : object->components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<UIEventHandler*>(c.get())) handlers.emplace_back(h, c->LifeToken());
  for (auto& [h, token] : handlers)
    if (!token.expired()) call(*h);
}

GameObject* UIInputRouter::selectedObject() const { return selectedToken_.expired() ? nullptr : selected_; }

void UIInputRouter::Select(GameObject* object) {
  GameObject* old = selectedObject();
  if (old == object) return;
  // Stored before the notifications, so a handler that asks for the selected object already gets
  // the new one.
  selected_ = object;
  selectedToken_ = TokenOf(object);
  if (old) Send(old, [](UIEventHandler& h) { h.OnSelect(false); });
  if (object) Send(object, [](UIEventHandler& h) { h.OnSelect(true); });
}

bool UIInputRouter::Pointer(int id, PointerPhase phase, Vector2 screenPixel) {
  const Vector2 pos = ui_.ScreenToUI(screenPixel);
  if (phase == PointerPhase::Began) {
    Tracked t;
    t.object = HitTest(pos);
    t.pressPosition = t.lastPosition = pos;
    if (!t.object) {
      t.fallthrough = true;
      // Remembered as well, so the moves and the release of this pointer reach the same handlers
      // even when it later passes over a widget.
      pointers_[id] = t;
      Select(nullptr);
      for (auto& f : fallthrough_) f(id, phase, screenPixel);
      return false;
    }
    t.token = TokenOf(t.object);
    pointers_[id] = t;
    UIPointerEvent e{id, pos, pos, {0, 0}};
    Select(t.object);
    Send(t.object, [&](UIEventHandler& h) { h.OnPress(true, e); });
    return true;
  }

  auto it = pointers_.find(id);
  if (it == pointers_.end()) return false;
  Tracked& t = it->second;
  if (t.fallthrough) {
    for (auto& f : fallthrough_) f(id, phase, screenPixel);
    if (phase == PointerPhase::Ended || phase == PointerPhase::Canceled) pointers_.erase(it);
    return false;
  }
  // If the target died during the press, the pointer still returns true until released and never
  // turns into a fall-through one.
  GameObject* object = t.token.expired() ? nullptr : t.object;
  UIPointerEvent e{id, pos, t.pressPosition, pos - t.lastPosition};
  t.lastPosition = pos;
  if (phase == PointerPhase::Moved || phase == PointerPhase::Stationary) {
    if (!object) return true;
    // Measured from the press point, not summed along the path; once set, `dragging` stays set
    // even if the pointer comes back.
    if (!t.dragging && glm::length(pos - t.pressPosition) > dragThreshold) {
      t.dragging = true;
      Send(object, [&](UIEventHandler& h) { h.OnDragStart(e); });
    }
    if (t.dragging && (e.delta.x != 0 || e.delta.y != 0)) Send(object, [&](UIEventHandler& h) { h.OnDrag(e); });
    return true;
  }
  // Ended or Canceled.
  const Tracked done = t;
  // Removed before the handlers run, so one that calls back into the router finds no ended
  // pointer; `done` keeps its state.
  pointers_.erase(it);
  if (!object) return true;
  if (e.delta.x != 0 || e.delta.y != 0) {
    // The release itself may cross the threshold with no move before it. The whole drag is then
    // delivered at once, and no click follows.
    if (!done.dragging && glm::length(pos - done.pressPosition) > dragThreshold) {
      Send(object, [&](UIEventHandler& h) { h.OnDragStart(e); });
      Send(object, [&](UIEventHandler& h) { h.OnDrag(e); });
      Send(object, [&](UIEventHandler& h) { h.OnDragEnd(e); });
      Send(object, [&](UIEventHandler& h) { h.OnPress(false, e); });
      return true;
    }
    if (done.dragging) Send(object, [&](UIEventHandler& h) { h.OnDrag(e); });
  }
  if (done.dragging) Send(object, [&](UIEventHandler& h) { h.OnDragEnd(e); });
  Send(object, [&](UIEventHandler& h) { h.OnPress(false, e); });
  const bool moved = done.dragging || glm::length(pos - done.pressPosition) > dragThreshold;
  // A click needs Ended, not Canceled, and the same object still topmost after the OnPress(false)
  // handlers have run.
  if (phase == PointerPhase::Ended && !moved && HitTest(pos) == object)
    Send(object, [&](UIEventHandler& h) { h.OnClick(e); });
  return true;
}

void UIInputRouter::Text(std::string_view utf8) {
  if (GameObject* go = selectedObject())
    if (UIInput* input = go->GetComponent<UIInput>())
      if (input->isActiveAndEnabled()) input->Insert(utf8);
}

void UIInputRouter::Key(UIKey key) {
  if (GameObject* go = selectedObject())
    if (UIInput* input = go->GetComponent<UIInput>())
      if (input->isActiveAndEnabled()) input->ProcessKey(key);
}
