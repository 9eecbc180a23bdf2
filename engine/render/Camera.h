#pragma once
// A perspective camera component: the view from its object's transform (looking along +z,
// y up). The renderer draws the scene through the current main camera (tag "MainCamera");
// ray casts from screen points go through it too.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.05f, 0.05f, 0.1f, 1.0f};
  // Size of the surface it draws to, in pixels; set by the renderer (or a test).
  int pixelWidth = 540;
  int pixelHeight = 960;

  float aspect() const { return pixelHeight > 0 ? float(pixelWidth) / float(pixelHeight) : 1.0f; }
  Matrix4 ViewMatrix() const;
  Matrix4 ProjectionMatrix() const;
  // Screen pixels, origin bottom-left (as touches are reported), to a world ray.
  Ray ScreenPointToRay(const Vector2& screen) const;
  // World point to screen pixels (origin bottom-left) and depth along the view.
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // The enabled camera tagged "MainCamera" in the current world, or null.
  static Camera* main();
};
