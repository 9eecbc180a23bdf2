#pragma once
// The controller of "TitleScene", opened after a completed puzzle: it waits for a tap, plays
// the jingle on its object's audio source and, half a second after the jingle, opens
// "GameScene0". Main thread only.
#include "engine/core/Component.h"

class TitleSceneControl : public Component {
 public:
  enum class STEP { NONE = -1, WAIT = 0, PLAY_JINGLE = 1, NUM = 2 };

  STEP step = STEP::WAIT;
  STEP next_step = STEP::NONE;
  float step_timer = 0;

 protected:
  void Update() override;
};
