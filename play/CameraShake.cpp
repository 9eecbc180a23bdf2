/*
 * Offsets the rig from the pose remembered on enable. Update rewrites that pose when idle too, so
 * outside changes to the local position or angles do not last while it is enabled.
 */
#include "play/CameraShake.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace {
Vector3 InsideUnitSphere() {
  while (true) {
    const Vector3 p{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    // Points of the cube outside the sphere are drawn again.
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
  }
}
}  // namespace

void CameraShake::OnEnable() {
  originalPos_ = transform().localPosition;
  originalAngles_ = transform().localEulerAngles;
}

void CameraShake::Update() {
  if (shakeTime > 0) {
    transform().localPosition = originalPos_ + InsideUnitSphere() * shakeAmount;
    transform().localEulerAngles = originalAngles_ + InsideUnitSphere() * shakeAmount;
    // Runs before shakeTime is reduced, which keeps their ratio constant: 0.05 with 1 second left
    // becomes 0.045 with 0.9.
    shakeAmount -= shakeAmount * Time::deltaTime() / shakeTime;
    shakeTime -= Time::deltaTime();
  } else {
    shakeTime = 0;
    transform().localPosition = originalPos_;
    transform().localEulerAngles = originalAngles_;
  }
}
