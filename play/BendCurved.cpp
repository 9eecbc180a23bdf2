/*
 * Drives the two track bends from separate timers, each flipping its sign when its interval runs
 * out.
 */
#include "play/BendCurved.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/CurvedTrack.h"

void BendCurved::Step(float dt) {
  DTime_UD += dt;
  DTime_RL += dt;
  allTime += dt;
  if (DTime_UD > randTimeUD) {
    randTimeUD = float(Random::Range(5, 10));
    nowValue_UD = Random::Range(0.5f, 1.0f);
    DTime_UD = 0;
    revertUD = -revertUD;
  }
  CurvedTrack::Current().verticalBend +=
      (nowValue_UD * targt_UD * revertUD - CurvedTrack::Current().verticalBend) * std::clamp(0.3f * dt, 0.0f, 1.0f);
  if (DTime_RL > randTimeRL) {
    randTimeRL = float(Random::Range(8, 20));
    // The factor stays at 0.4 for the first 40 seconds and reaches 1 at 100.
    nowValue_RL = Random::Range(0.5f, 1.0f) * std::clamp(allTime / 100.0f, 0.4f, 1.0f);
    DTime_RL = 0;
    revertRL = -revertRL;
  }
  // The flip has just zeroed DTime_RL, so the new side starts from a target of 0; at strength 0.5
  // it is 4 after 8 seconds.
  CurvedTrack::Current().horizontalBend +=
      (nowValue_RL * DTime_RL * revertRL - CurvedTrack::Current().horizontalBend) * std::clamp(dt, 0.0f, 1.0f);
}

void BendCurved::Update() { Step(Time::deltaTime()); }
