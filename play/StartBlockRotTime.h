#pragma once
// On a note: when it comes within 60 units of the target it may play a turn clip ("boxRot_X",
// "boxRot_Y" or "boxRot_Z1"), once per approach; a note reused far up the track is armed again.
// On "d2" every note turns, on "d1" five in eight.
#include "engine/core/Component.h"

class Animation;

class StartBlockRotTime : public Component {
 public:
  bool canPlayAnm = false;
  Animation* myAnm = nullptr;
  int musicID = 0;
  int randomX = 9;

 protected:
  void Awake() override;
  void Update() override;
};
