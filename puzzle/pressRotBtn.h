#pragma once
// One of the puzzle scene's rotate buttons: held, the board turns its front piece; released,
// it stops. Which button calls which pair is the scene's choice. Main thread only.
#include "engine/core/Component.h"

class GameControl;

class pressRotBtn : public Component {
 public:
  GameControl* game_control = nullptr;  // found by the tag "GameController" when it starts

  void PressRot_L();
  void PressRot_R();
  void ReleaseRot_L();
  void ReleaseRot_R();

 protected:
  void Start() override;
};
