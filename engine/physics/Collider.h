#pragma once
// The base of the 3D colliders. A collider is listed with its world's PhysicsSystem while
// active and enabled; ray casts and pointer presses hit it, and with `isTrigger` it reports
// other colliders entering and leaving it. Shapes follow their object's world transform
// (position, rotation and scale). Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0, 0, 0};
  Vector3 normal{0, 0, 0};
  float distance = 0;
  GameObject* gameObject() const;
  Transform* transform() const;
};

class Collider : public Component {
 public:
  bool isTrigger = false;

  // The nearest crossing of `ray` within `maxDistance`, if any.
  virtual bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const = 0;
  // Whether the two shapes overlap now.
  static bool Overlaps(const Collider& a, const Collider& b);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
