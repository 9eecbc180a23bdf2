#pragma once
// A swinging bend driver: the vertical bend walks at 1 unit per second between random
// targets of -1..-3 and 1..3, the horizontal one between -2..-5 and 2..5, each turning back
// when it reaches its target. Writes the curved track's bends every frame.
#include "engine/core/Component.h"

class Cam_Curve : public Component {
 public:
  float Change_X = 0, Change_Y = 0;
  float Change_X_Want = 0, Change_Y_Want = 0;

  void Step(float dt);

 protected:
  void Update() override;
};
