#pragma once
// The camera rig: leans with the curved track's bends (smoothed), pitches with the ground's
// height (`XRot`, set by CreatObj), and takes a sideways kick towards the lane of every
// press (DirRot) that settles within about half a second. Sets its object's local angles
// every frame.
#include "engine/core/Component.h"

class CamRotat : public Component {
 public:
  float bendXCam = 0, bendYCam = 0;
  float YRot = 0, YRotTarget = 0;
  float RandomRotPer = 0.03f;
  float XRot = 0;
  // Scene setting: the most the bends may pitch or roll the rig, in degrees (each of the two
  // bend terms is clamped to it; the press kick comes on top). Unlimited unless set.
  float maxBendLean = 1e9f;

  // A press on lane `x` (2: right, otherwise left).
  void DirRot(int x);
  void Step(float dt);

 protected:
  void Update() override;
};
