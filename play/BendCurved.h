#pragma once
// A random bend driver: the vertical bend eases towards ±`targt_UD` (times a random
// strength), flipping side every 5 to 9 seconds; the horizontal bend grows with the time
// since its last flip (every 8 to 19 seconds), turns growing stronger over the first 100
// seconds. Writes the curved track's bends every frame; the biases are left as they are.
#include "engine/core/Component.h"

class BendCurved : public Component {
 public:
  float targt_UD = 3;
  float DTime_UD = 0, DTime_RL = 0;
  float nowValue_UD = 1, nowValue_RL = 0.5f;
  float randTimeUD = 5, randTimeRL = 6;
  float revertUD = 1, revertRL = 1;
  float allTime = 0;

  void Step(float dt);

 protected:
  void Update() override;
};
