#pragma once
// A sphere of `radius` around `center`, in its object's local space; the radius scales by
// the largest of its object's world scale factors. Main thread only.
#include "engine/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;

  Vector3 worldCenter() const;
  float worldRadius() const;
  bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const override;
};
