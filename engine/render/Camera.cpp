/*
 * Derives view and projection matrices from the object's transform and the lens fields, then uses
 * their product both ways: inverted, it turns a pixel into a world ray, and applied directly it
 * turns a world point into a pixel. Nothing is cached, so a result reflects the transform, fields
 * and pixel size at the moment of the call.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

Matrix4 Camera::ViewMatrix() const {
  // The object's frame with its z axis as the view direction and x to the right on screen
  // (the game's x right, y up, z forward); GL looks along -z, so the view flips z.
  const Matrix4 world = transform().LocalToWorldMatrix();
  const Vector3 eye = Vector3(world[3]);
  const Vector3 fwd = glm::normalize(Vector3(world * Vector4(0, 0, 1, 0)));
  const Vector3 upHint = glm::normalize(Vector3(world * Vector4(0, 1, 0, 0)));
  // The operand order matters: up +y crossed with forward +z gives right +x, and swapping them
  // would mirror the picture.
  const Vector3 right = glm::normalize(glm::cross(upHint, fwd));
  const Vector3 up = glm::cross(fwd, right);
  Matrix4 v(1.0f);
  for (int i = 0; i < 3; ++i) {
    v[i][0] = right[i];
    v[i][1] = up[i];
    v[i][2] = -fwd[i];
  }
  v[3][0] = -glm::dot(right, eye);
  v[3][1] = -glm::dot(up, eye);
  v[3][2] = glm::dot(fwd, eye);
  return v;
}

Matrix4 Camera::ProjectionMatrix() const {
  return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  // Maps pixels to -1..1: at width 540, x = 270 gives 0. A surface without size uses the centre.
  const float nx = pixelWidth > 0 ? screen.x / float(pixelWidth) * 2.0f - 1.0f : 0.0f;
  const float ny = pixelHeight > 0 ? screen.y / float(pixelHeight) * 2.0f - 1.0f : 0.0f;
  const Matrix4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
  Vector4 nearP = inv * Vector4(nx, ny, -1.0f, 1.0f);
  Vector4 farP = inv * Vector4(nx, ny, 1.0f, 1.0f);
  nearP /= nearP.w;
  farP /= farP.w;
  return {Vector3(nearP), glm::normalize(Vector3(farP - nearP))};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = ProjectionMatrix() * view;
  // Points in the camera's own plane have w = 0 and cannot be divided. Points behind the camera
  // still yield pixels, so callers must check for a negative depth.
  if (clip.w == 0.0f) return {0, 0, 0};
  const Vector3 ndc = Vector3(clip) / clip.w;
  return {(ndc.x + 1.0f) * 0.5f * float(pixelWidth), (ndc.y + 1.0f) * 0.5f * float(pixelHeight), -view.z};
}

Camera* Camera::main() {
  for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
    if (Camera* c = go->GetComponent<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}
