#pragma once
// A box of `size` around `center`, in its object's local space. Main thread only.
#include "engine/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};

  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};
