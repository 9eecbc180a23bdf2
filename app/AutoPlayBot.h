#pragma once
// Plays the lanes by itself: presses each note at the moment the judging clock (the delayed
// sample moved on by the player's "DelayTime") reaches its start (delivered in the first frame that reaches it), holds
// long notes to their end, and lets go in the next frame after a tap. Reads the controller's clock of the frame; must
// update before the lanes (the scene creates it so), so its presses reach them in the same frame.
#include <vector>

#include "engine/core/Component.h"

class RhythmGameController;

class AutoPlayBot : public Component {
 public:
  RhythmGameController* gameController = nullptr;

 protected:
  void Update() override;

 private:
  struct LaneState {
    size_t next = 0;
    int holdUntil = -1;  // end sample of the long note held, or -1
    bool down = false;
  };
  std::vector<LaneState> lanes_;
  int lastDelayed_ = 0;
  int seenRecover_ = 0;  // the controller's recover requests already followed
};
