#pragma once
// An object that flies with the play camera: while a play runs (GameCenter's GameState 1) it
// moves towards the camera's world position by clamp(10 x frame time, 0, 1) of the way and
// turns towards its world rotation by 10 x frame time each frame; before and after a play it
// rests at `restPosition` / `restAngles` (local). The camera is the scene object
// "Main Camera", found at start when `cam` is not set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class UICamPos : public Component {
 public:
  Transform* cam = nullptr;
  Vector3 restPosition{0, 2150, -3250};
  Vector3 restAngles{25, 0, 0};

  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;
};
