#pragma once
// The wheel's tick: the pointer at the top of the wheel is its trigger, and whenever one of
// the pegs on the wheel's rim passes it, "sssss" is logged, the audio source AS is switched
// off and on (its click restarts) and the pointer's tween TS replays from the beginning.
// A peg passes when its angle on the turning wheel crosses the pointer's, so fast frames
// miss none. Main thread only.
#include <vector>

#include "engine/core/Component.h"

class AudioSource;
class DialRotate;
class UITweener;

class LotteryCollAudio : public Component {
 public:
  AudioSource* AS = nullptr;
  UITweener* TS = nullptr;
  DialRotate* wheel = nullptr;
  // The pegs' angles on the wheel, degrees counter-clockwise from the top.
  std::vector<float> pegs;

  int ticks() const { return ticks_; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  float last_ = 0;
  int ticks_ = 0;
};
