#include "play/Cam_Curve.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CurvedTrack.h"

namespace {
// Walks `value` one unit per second away from the side `want` lies on, and draws a new
// target on the other side once it has come within 0.1 of the target's size.
void Swing(float& value, float& want, float dt, float lo, float hi) {
  value += want > 0 ? -dt : dt;
  if (std::fabs(std::fabs(want) - std::fabs(value)) < 0.1f)
    want = want >= 0 ? -Random::Range(lo, hi) : Random::Range(lo, hi);
}
}  // namespace

void Cam_Curve::Step(float dt) {
  Swing(Change_X, Change_X_Want, dt, 1, 3);
  Swing(Change_Y, Change_Y_Want, dt, 2, 5);
  CurvedTrack::Current().verticalBend = Change_X;
  CurvedTrack::Current().horizontalBend = Change_Y;
}

void Cam_Curve::Update() { Step(Time::deltaTime()); }
