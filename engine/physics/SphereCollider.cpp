/*
 * Finds where a ray first meets a sphere placed by its object's transform, by solving a quadratic
 * in world space.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

Vector3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }

float SphereCollider::worldRadius() const {
  const Matrix4 m = transform().LocalToWorldMatrix();
  const float s = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
  return std::abs(radius) * s;
}

bool SphereCollider::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  const Vector3 oc = ray.origin - c;
  const float b = glm::dot(oc, ray.direction);
  // With a unit direction the hit solves t*t + 2*b*t + cc = 0; cc is negative when the origin is
  // inside.
  const float cc = glm::dot(oc, oc) - r * r;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  const float root = std::sqrt(disc);
  // From 5 units away, aimed at a sphere of radius 1: b = -5, cc = 24, disc = 1, so t = 4.
  float t = -b - root;
  if (t < 0) t = cc <= 0 ? 0 : -b + root;  // inside: at the origin
  if (t < 0 || t > maxDistance) return false;
  hit.collider = const_cast<SphereCollider*>(this);
  hit.distance = t;
  hit.point = ray.origin + ray.direction * t;
  const Vector3 n = hit.point - c;
  // At the exact center there is no outward direction to normalize, so the normal faces back along
  // the ray.
  hit.normal = glm::length(n) > 0 ? glm::normalize(n) : -ray.direction;
  return true;
}
