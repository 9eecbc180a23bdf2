/*
 * Intersects a ray with an oriented box: it moves the ray into local space, narrows its range of t
 * face pair by face pair, and turns the start of what remains into a world hit.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

bool BoxCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  // In the box's local space the ray is o + t d with the same t as in world space.
  const Matrix4 m = transform().LocalToWorldMatrix();
  const Matrix4 inv = glm::inverse(m);
  const Vector3 o = Vector3(inv * Vector4(ray.origin, 1)) - center;
  const Vector3 d = Vector3(inv * Vector4(ray.direction, 0));
  const Vector3 half = glm::abs(size) * 0.5f;
  float tMin = -INFINITY, tMax = INFINITY;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces never crosses them, so it only has to start between them;
    // dividing would give infinity or NaN.
    if (std::abs(d[i]) < 1e-9f) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
    float s = -1;
    // With half 0.5, o 3 and d -1 give 3.5 and 2.5; swapped, the ray enters at 2.5 through the
    // positive face.
    if (t1 > t2) std::swap(t1, t2), s = 1;
    if (t1 > tMin) tMin = t1, axis = i, sign = s;
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  float t = tMin;
  Vector3 localNormal{0, 0, 0};
  if (t < 0) {
    t = 0;  // the ray starts inside
    localNormal = -d;
  } else if (axis >= 0) {
    localNormal[axis] = sign;
  }
  if (tMax < 0 || t > maxDistance) return false;
  hit.collider = const_cast<BoxCollider*>(this);
  hit.distance = t;
  hit.point = ray.origin + ray.direction * t;
  // The inverse transpose keeps the normal perpendicular to the face under uneven scale.
  const Vector3 n = Vector3(glm::transpose(inv) * Vector4(localNormal, 0));
  hit.normal = glm::length(n) > 0 ? glm::normalize(n) : Vector3(0, 0, 0);
  return true;
}
