/*
 * Combines smoothed track bends, ground pitch and a decaying press kick into the rig's angles.
 * DirRot only moves the kick's target; Step follows it and then lets it run back to zero.
 */
#include "play/CamRotat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CurvedTrack.h"

void CamRotat::DirRot(int x) {
  YRotTarget += x == 2 ? 5.0f : -6.0f;
  RandomRotPer = Random::Range(0.02f, 0.05f);
}

void CamRotat::Step(float dt) {
  const float follow = std::clamp(10.0f * dt, 0.0f, 1.0f);
  bendXCam += (CurvedTrack::Current().verticalBend - bendXCam) * follow;
  bendYCam += (CurvedTrack::Current().horizontalBend - bendYCam) * follow;
  // A target of 5 falls by 20 per second, so it stays clamped at 2 for about 0.15 seconds.
  YRot += (std::clamp(YRotTarget, -2.0f, 2.0f) - YRot) * std::clamp(RandomRotPer, 0.0f, 1.0f);
  // A negative limit would swap the clamp bounds, which std::clamp does not allow.
  const float lean = std::max(0.0f, maxBendLean);
  const float pitch = std::clamp(2.0f * bendXCam, -lean, lean);
  const float roll = std::clamp(2.0f * bendYCam, -lean, lean);
  transform().localEulerAngles = {std::clamp(XRot, 0.0f, 5.0f) - pitch, YRot - 0.05f * roll, 3.0f * YRot - roll};
  const float step = 20.0f * dt;
  // Snaps to zero within one step, so the target does not swing around it.
  if (std::fabs(YRotTarget) <= step) {
    YRotTarget = 0;
  } else {
    YRotTarget -= YRotTarget > 0 ? step : -step;
  }
}

void CamRotat::Update() { Step(Time::deltaTime()); }
