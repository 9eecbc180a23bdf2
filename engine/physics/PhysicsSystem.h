#pragma once
// The colliders of one world, installed as its service `PhysicsSystem` (the first enabled
// collider installs it too). Each PostUpdate it tests trigger pairs and sends enter and exit
// events; it answers ray casts; and it turns pointers into presses on 3D colliders, through
// the main camera. It knows nothing of widgets: the app hands it the pointers that no widget
// took (the UI's fall-through). Main thread only.
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"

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
  // A pointer in screen pixels (origin bottom-left), cast through Camera::main(): its press,
  // moves and release, with the touch's phases.
  void Pointer(int id, TouchPhase phase, Vector2 screenPixel);

 private:
  World& world_;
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
