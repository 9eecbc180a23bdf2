/*
 * Ties colliders to their world's physics system and decides whether two shapes overlap. Enabling
 * registers a collider and disabling takes it out again. Overlaps picks a test by the concrete
 * types of both shapes; boxes are first turned into world-space centres, unit axes and half
 * lengths, so scale and rotation are already included in the tests.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

void Collider::OnEnable() { PhysicsSystem::Install(World::Current())->Register(this); }

// Get creates nothing, unlike Install, so this does nothing when no world or system exists.
void Collider::OnDisable() {
  if (PhysicsSystem* p = PhysicsSystem::Get()) p->Unregister(this);
}

namespace {
struct Obb {
  Vector3 centre;
  Vector3 axis[3];
  float half[3];
};

Obb ToObb(const BoxCollider& b) {
  const Matrix4 m = b.transform().LocalToWorldMatrix();
  Obb o;
  o.centre = Vector3(m * Vector4(b.center, 1));
  for (int i = 0; i < 3; ++i) {
    const Vector3 col(m[i]);
    const float len = glm::length(col);
    // An axis scaled to zero has no direction; a unit axis stands in, and its half length becomes
    // 0.
    o.axis[i] = len > 0 ? col / len : Vector3(i == 0, i == 1, i == 2);
    // Size 2 under scale 3 gives a half length of 3.
    o.half[i] = 0.5f * std::abs(b.size[i]) * len;
  }
  return o;
}

// Separating axis test: two boxes are apart exactly when their projections leave a gap on one of
// 15 axes, the 6 face normals or the 9 edge cross products.
bool ObbOverlap(const Obb& a, const Obb& b) {
  const Vector3 d = b.centre - a.centre;
  auto separated = [&](Vector3 axis) {
    const float len = glm::length(axis);
    // Parallel edges have a cross product near zero, which gives no axis to test; the face normals
    // cover that case.
    if (len < 1e-6f) return false;
    axis /= len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += a.half[i] * std::abs(glm::dot(a.axis[i], axis));
      rb += b.half[i] * std::abs(glm::dot(b.axis[i], axis));
    }
    return std::abs(glm::dot(d, axis)) > ra + rb;
  };
  for (int i = 0; i < 3; ++i)
    if (separated(a.axis[i]) || separated(b.axis[i])) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (separated(glm::cross(a.axis[i], b.axis[j]))) return false;
  return true;
}

bool SphereObb(Vector3 c, float r, const Obb& o) {
  const Vector3 d = c - o.centre;
  Vector3 closest = o.centre;
  // Clamping the offset along each axis gives the box point nearest the sphere; a centre inside
  // gives itself, at distance 0.
  for (int i = 0; i < 3; ++i) closest += o.axis[i] * std::clamp(glm::dot(d, o.axis[i]), -o.half[i], o.half[i]);
  return glm::dot(c - closest, c - closest) <= r * r;
}
}  // namespace

bool Collider::Overlaps(const Collider& a, const Collider& b) {
  const auto* sa = dynamic_cast<const SphereCollider*>(&a);
  const auto* sb = dynamic_cast<const SphereCollider*>(&b);
  const auto* ba = dynamic_cast<const BoxCollider*>(&a);
  const auto* bb = dynamic_cast<const BoxCollider*>(&b);
  if (sa && sb) {
    const float r = sa->worldRadius() + sb->worldRadius();
    const Vector3 d = sa->worldCenter() - sb->worldCenter();
    return glm::dot(d, d) <= r * r;
  }
  if (sa && bb) return SphereObb(sa->worldCenter(), sa->worldRadius(), ToObb(*bb));
  if (ba && sb) return SphereObb(sb->worldCenter(), sb->worldRadius(), ToObb(*ba));
  if (ba && bb) return ObbOverlap(ToObb(*ba), ToObb(*bb));
  return false;
}
