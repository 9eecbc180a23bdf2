/*
 * Eases an object towards the camera while a play runs and pins it to its rest pose otherwise.
 * Step blends position and rotation in world space, because the camera and the object can have
 * different parents, then converts the rotation back to local Euler angles.
 */
#include "play/UICamPos.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "play/GameCenter.h"

namespace {

glm::quat RotationOf(const Matrix4& m) {
  glm::mat3 r(m);
  for (int i = 0; i < 3; ++i) r[i] = glm::normalize(r[i]);  // drop the scale
  return glm::normalize(glm::quat_cast(r));
}

// Euler angles (degrees) in the engine's order, R = Ry * Rx * Rz.
Vector3 EulerOf(const glm::quat& q) {
  // For R = Ry * Rx * Rz the third column is (sin y cos x, -sin x, cos y cos x), which gives x and
  // y; z comes from the second row. The clamp keeps rounding just past 1 from making asin return
  // NaN.
  const glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  const float y = std::atan2(m[2][0], m[2][2]);
  const float z = std::atan2(m[0][1], m[1][1]);
  return glm::degrees(Vector3(x, y, z));
}

}  // namespace

void UICamPos::Start() {
  if (!cam)
    if (GameObject* go = GameObject::Find("Main Camera")) cam = &go->transform();
}

void UICamPos::Step(float dt) {
  GameCenter* center = GameCenter::instance();
  Transform& t = transform();
  if (!center || center->GameState != 1 || !cam) {
    t.localPosition = restPosition;
    t.localEulerAngles = restAngles;
    return;
  }
  const Matrix4 camWorld = cam->LocalToWorldMatrix();
  const Vector3 camPos(camWorld[3]);
  const glm::quat camRot = RotationOf(camWorld);
  // Work in world space, then bring the result under the parent (if any).
  const Matrix4 parentWorld = t.parent() ? t.parent()->LocalToWorldMatrix() : Matrix4(1.0f);
  const Matrix4 mine = parentWorld * Transform::RotationMatrix(t.localEulerAngles);
  const Vector3 pos = t.position();
  // At 60 frames a second this covers a sixth of the gap; from 0.1 s upwards it lands on the
  // camera without overshooting.
  const Vector3 nextPos = pos + (camPos - pos) * std::clamp(10 * dt, 0.0f, 1.0f);
  const glm::quat nextRot = glm::slerp(RotationOf(mine), camRot, std::clamp(10 * dt, 0.0f, 1.0f));
  t.SetPosition(nextPos);
  // World rotation is parent times local, so the parent's inverse is applied on the left.
  t.localEulerAngles = EulerOf(glm::inverse(RotationOf(parentWorld)) * nextRot);
}

void UICamPos::Update() { Step(Time::deltaTime()); }
