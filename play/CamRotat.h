#pragma once
// The camera rig's reaction to a press: a small turn towards the lane that was played,
// easing back to rest.
#include "engine/core/Component.h"

class CamRotat : public Component {
 public:
  float kickDegrees = 1.5f;
  float returnSpeed = 8.0f;

  void DirRot(int laneID);

 protected:
  void Update() override;

 private:
  float offset_ = 0;
};
