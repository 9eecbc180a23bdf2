#pragma once
// Position, rotation and scale of one GameObject, relative to its parent.
// Euler angles in degrees, applied about z, then x, then y.
#include <string_view>

#include "engine/core/Math.h"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 localPosition{0, 0, 0};
  Vector3 localEulerAngles{0, 0, 0};
  Vector3 localScale{1, 1, 1};

  Matrix4 LocalMatrix() const;
  Matrix4 LocalToWorldMatrix() const;
  Vector3 position() const;  // world position
  void SetPosition(const Vector3& world);
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 forward() const;

  // Child by path relative to this object ("Top/coin/coin_num"), inactive ones included.
  Transform* Find(std::string_view path) const;
  int childCount() const;
  Transform* GetChild(int index) const;
  void SetParent(Transform* parent);

  static Matrix4 RotationMatrix(const Vector3& eulerDegrees);

 private:
  GameObject* owner_;
};
