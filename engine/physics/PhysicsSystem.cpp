/*
 * Keeps the list of registered colliders and works from it in three ways: finding the nearest ray
 * hit, comparing overlapping trigger pairs with those of the previous check, and following each
 * pointer from press to release. Pairs and presses are remembered between calls, and Unregister
 * clears those of the collider that leaves. Event handlers may change this state while they run,
 * so it is updated before events go out, and life tokens show which targets remain.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsEvents.h"

// Applies to Physics::Raycast and pointer presses; the trigger pair check ignores it.
bool Physics::queriesHitTriggers = true;

namespace {
// Calls `fn` on each live component of `go` that implements PhysicsEvents.
template <class Fn>
void Send(GameObject* go, Fn fn) {
  if (!go || go->destroyed()) return;
  // Targets are gathered before the first call because a handler may add or remove components,
  // which would upset a loop over the live list. The token then skips a component that an earlier
  // handler ended.
  std::vector<std::pair<PhysicsEvents*, std::weak_ptr<void>>> targets;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled())
      if (auto* e = dynamic_cast<PhysicsEvents*>(c.get())) targets.emplace_back(e, c->LifeToken());
  for (auto& [e, token] : targets)
    if (!token.expired()) fn(*e);
}
}  // namespace

// The hook is added only together with the service, so repeated calls never make CheckTriggers run
// twice a frame.
PhysicsSystem* PhysicsSystem::Install(World& world) {
  PhysicsSystem* p = world.GetService<PhysicsSystem>();
  if (!p) {
    auto owned = std::make_shared<PhysicsSystem>(world);
    p = owned.get();
    world.SetService<PhysicsSystem>(owned);
    world.AddHook(FramePhase::PostUpdate, [p] { p->CheckTriggers(); });
  }
  return p;
}

PhysicsSystem* PhysicsSystem::Get() {
  World* w = World::CurrentOrNull();
  return w ? w->GetService<PhysicsSystem>() : nullptr;
}

void PhysicsSystem::Register(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
}

// Forgetting the collider's pairs and presses here also means that no exit or mouse-up event
// follows for them.
void PhysicsSystem::Unregister(Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  for (auto it = touching_.begin(); it != touching_.end();)
    it = (it->second.a == c || it->second.b == c) ? touching_.erase(it) : std::next(it);
  for (auto it = pressed_.begin(); it != pressed_.end();)
    it = it->second.collider == c ? pressed_.erase(it) : std::next(it);
}

bool PhysicsSystem::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) const {
  bool found = false;
  RaycastHit best;
  // The limit shrinks with each hit: after one at 7, the next shape is cast only up to 7. On equal
  // distances the collider registered first wins.
  best.distance = maxDistance;
  for (const Collider* c : colliders_) {
    if (!c->isActiveAndEnabled() || (c->isTrigger && !hitTriggers)) continue;
    // Layer 3 tests bit 8 of the mask; the & 31 keeps the shift within the width of an int.
    if (!(layerMask & (1 << (c->gameObject()->layer & 31)))) continue;
    RaycastHit h;
    if (c->Raycast(ray, best.distance, h) && (!found || h.distance < best.distance)) {
      best = h;
      found = true;
    }
  }
  // On a miss the caller's hit is left untouched.
  if (found) hit = best;
  return found;
}

void PhysicsSystem::CheckTriggers() {
  std::vector<std::pair<Collider*, Collider*>> entered;
  std::vector<std::pair<Collider*, Collider*>> left;
  std::map<std::pair<Collider*, Collider*>, Pair> now;
  const std::vector<Collider*> list = colliders_;
  for (size_t i = 0; i < list.size(); ++i)
    for (size_t j = i + 1; j < list.size(); ++j) {
      Collider* a = list[i];
      Collider* b = list[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      if (a->gameObject() == b->gameObject()) continue;
      if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
      if (!Collider::Overlaps(*a, *b)) continue;
      // Ordering the pair by address gives the same key whichever collider comes first in the
      // list, so registering one again does not make a known pair look new.
      const auto key = std::minmax(a, b);
      now[key] = {key.first, key.second, key.first->LifeToken(), key.second->LifeToken()};
      if (!touching_.count(key)) entered.push_back(key);
    }
  for (const auto& [key, pair] : touching_)
    if (!now.count(key) && !pair.ta.expired() && !pair.tb.expired()) left.push_back(key);
  // Stored before any event is sent: a handler that disables a collider reaches Unregister, whose
  // removal would be undone if the new map were stored afterwards.
  touching_ = std::move(now);
  for (const auto& entry : entered) {
    Collider* a = entry.first;
    Collider* b = entry.second;
    auto tb = b->LifeToken();
    Send(a->gameObject(), [b](PhysicsEvents& e) { e.OnTriggerEnter(b); });
    if (!tb.expired()) Send(b->gameObject(), [a](PhysicsEvents& e) { e.OnTriggerEnter(a); });
  }
  for (const auto& entry : left) {
    Collider* a = entry.first;
    Collider* b = entry.second;
    auto tb = b->LifeToken();
    Send(a->gameObject(), [b](PhysicsEvents& e) { e.OnTriggerExit(b); });
    if (!tb.expired()) Send(b->gameObject(), [a](PhysicsEvents& e) { e.OnTriggerExit(a); });
  }
}

void PhysicsSystem::Pointer(int id, TouchPhase phase, Vector2 screenPixel) {
  const Ray ray = Physics::ScreenPointToRay(screenPixel);
  RaycastHit hit;
  const bool any = Raycast(ray, hit, 1e30f, Physics::AllLayers, Physics::queriesHitTriggers);
  if (phase == TouchPhase::Began) {
    // A press on empty space stores nothing, so the later moves and release of that pointer are
    // ignored.
    if (!any) return;
    pressed_[id] = {hit.collider, hit.collider->LifeToken()};
    Send(hit.collider->gameObject(), [](PhysicsEvents& e) { e.OnMouseDown(); });
    return;
  }
  auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  // A copy, since a handler may unregister the collider and so erase the map entry.
  const Pressed p = it->second;
  if (p.token.expired()) {
    pressed_.erase(it);
    return;
  }
  // Drags go to the collider that was pressed, even when the pointer has moved off it.
  if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
    Send(p.collider->gameObject(), [](PhysicsEvents& e) { e.OnMouseDrag(); });
    return;
  }
  pressed_.erase(it);
  GameObject* go = p.collider->gameObject();
  Send(go, [](PhysicsEvents& e) { e.OnMouseUp(); });
  // A release in a phase other than Ended gets OnMouseUp alone. The token is checked again because
  // OnMouseUp may have ended the collider.
  if (phase == TouchPhase::Ended && any && hit.collider == p.collider && !p.token.expired())
    Send(go, [](PhysicsEvents& e) { e.OnMouseUpAsButton(); });
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  const PhysicsSystem* p = PhysicsSystem::Get();
  // Without a current world or an installed system the cast reports no hit.
  return p && p->Raycast(ray, hit, maxDistance, layerMask, queriesHitTriggers);
}

Ray Physics::ScreenPointToRay(Vector2 screenPixel) {
  if (const Camera* cam = Camera::main()) return cam->ScreenPointToRay(screenPixel);
  return {{0, 0, 0}, {0, 0, 1}};
}
