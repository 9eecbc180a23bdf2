#pragma once
// The colliders of one world, installed as its service `PhysicsSystem` (the first enabled
// collider installs it too). Each PostUpdate it tests trigger pairs and sends enter and exit
// events; it answers ray casts; and it turns pointers that no widget took into presses on 3D
// colliders, through the main camera. Install it after UISystem so that it receives those
// pointers (UIInputRouter fall-through); without a UI, the app calls Pointer itself.
// Main thread only.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIInputRouter.h"

class World;

class PhysicsSystem {
 public:
  explicit PhysicsSystem(World& world) : world_(world) {}

  static PhysicsSystem* Install(World& world);
  static PhysicsSystem* Get();

  void Register(Collider* c);
  void Unregister(Collider* c);
  const std::vector<Collider*>& colliders() const { return colliders_; }

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) const;
  // Tests every pair with a trigger and sends enter/exit events (the PostUpdate hook).
  void CheckTriggers();
  // A pointer in screen pixels (origin bottom-left), cast through Camera::main().
  void Pointer(int id, PointerPhase phase, Vector2 screenPixel);

 private:
  World& world_;
  bool uiHooked_ = false;
  std::vector<Collider*> colliders_;
  struct Pair {
    Collider* a;
    Collider* b;
    std::weak_ptr<void> ta, tb;
  };
  std::map<std::pair<Collider*, Collider*>, Pair> touching_;
  struct Pressed {
    Collider* collider;
    std::weak_ptr<void> token;
  };
  std::map<int, Pressed> pressed_;

  void HookUI();
};

// Ray casts against the current world's colliders.
class Physics {
 public:
  static constexpr int AllLayers = ~0;
  // Whether casts hit trigger colliders too.
  static bool queriesHitTriggers;

  // The nearest collider the ray crosses within maxDistance (on a layer in layerMask).
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e30f, int layerMask = AllLayers);
  // A ray from a screen point (pixels, origin bottom-left) through Camera::main(); a ray
  // along +z from the origin when there is no main camera.
  static Ray ScreenPointToRay(Vector2 screenPixel);
};
