/*
 * Turns local position, angles and scale into matrices and climbs the parent chain for world
 * values. Nothing is cached, so a changed field shows at the next query and the cost grows with
 * depth. The hierarchy itself is kept by the owning GameObject.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

Transform* Transform::parent() const {
  return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}

Matrix4 Transform::RotationMatrix(const Vector3& e) {
  // Applied about z, then x, then y: R = Ry * Rx * Rz.
  const Matrix4 id(1.0f);
  // glm::rotate multiplies on the right, so the rotation added last acts on a point first.
  Matrix4 r = glm::rotate(id, glm::radians(e.y), Vector3(0, 1, 0));
  r = glm::rotate(r, glm::radians(e.x), Vector3(1, 0, 0));
  r = glm::rotate(r, glm::radians(e.z), Vector3(0, 0, 1));
  return r;
}

Matrix4 Transform::LocalMatrix() const {
  // Scale acts first, then rotation, then the move: at x = 10 with scale 2 and no rotation, local
  // x = 1 lands at 12.
  Matrix4 m = glm::translate(Matrix4(1.0f), localPosition);
  m = m * RotationMatrix(localEulerAngles);
  return glm::scale(m, localScale);
}

Matrix4 Transform::LocalToWorldMatrix() const {
  const Transform* p = parent();
  return p ? p->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition;
  // The parent's matrix is enough, since an object's own rotation and scale do not move its
  // origin.
  return Vector3(p->LocalToWorldMatrix() * Vector4(localPosition, 1.0f));
}

void Transform::SetPosition(const Vector3& world) {
  const Transform* p = parent();
  if (!p) {
    localPosition = world;
    return;
  }
  // The inverse exists only if no ancestor has a zero scale on an axis. With an unrotated parent
  // at x = 5 and scale 2, world x = 9 becomes local x = 2.
  localPosition = Vector3(glm::inverse(p->LocalToWorldMatrix()) * Vector4(world, 1.0f));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(LocalToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::forward() const {
  // With w = 0 the translation drops out, and normalising removes the scale.
  return glm::normalize(Vector3(LocalToWorldMatrix() * Vector4(0, 0, 1, 0)));
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* go = owner_->FindChild(path);
  return go ? &go->transform() : nullptr;
}

int Transform::childCount() const { return int(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  GameObject* c = owner_->GetChild(index);
  return c ? &c->transform() : nullptr;
}

void Transform::SetParent(Transform* parent) { owner_->SetParent(parent ? parent->gameObject() : nullptr); }
