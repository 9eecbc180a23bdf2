#pragma once
// Shakes the camera rig it sits on: while shakeTime is positive, every frame the rig's local
// position and angles are the remembered ones plus a random point in the unit sphere times
// shakeAmount; the amount fades with the time left. Restores the pose when done.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CameraShake : public Component {
 public:
  float shakeTime = 0;
  float shakeAmount = 0.05f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Vector3 originalPos_{0, 0, 0};
  Vector3 originalAngles_{0, 0, 0};
};
