#pragma once
// The way back from the pre-play offer (the gold sword or the double health): its BACK button
// or Escape return to the song list and give back the energy the start took, since no play
// happened; the start's count of plays of the song and difficulty is taken back too. Once the
// play has started, or the way back was taken, it does nothing. Main thread only.
#include "engine/core/Component.h"

class GameCenter;

class PrePlayBack : public Component {
 public:
  GameCenter* center = nullptr;

  void Back();

 protected:
  void Update() override;

 private:
  bool gone_ = false;
};
