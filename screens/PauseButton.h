#pragma once
// The play scene's pause button (also the "pause" key): pauses the music and shows the
// pause overlay; pressed again it hides the overlay and resumes after a fresh lead-in.
// Only while playing (countdown, lead-in or music). The overlay also offers RETRY (the
// result's replay, at its energy price) and QUIT to the song list (nothing of the play is
// stored, no energy comes back); once either is pressed the play stays paused. Main thread only.
#include <string>

#include "engine/core/Component.h"

class GameObject;
class ReplayGame;
class RhythmGameController;
class UISprite;

class PauseButton : public Component {
 public:
  RhythmGameController* rhythmGameController = nullptr;
  std::string sprites[2] = {"pause", "play"};  // playing, paused
  UISprite* image = nullptr;
  GameObject* overlay = nullptr;
  ReplayGame* replay = nullptr;  // on the overlay's RETRY

  void Toggle();
  // The overlay's RETRY: a replay for its energy; the play stays paused while it loads.
  // Without the energy the buy panel opens and the pause stays.
  void Retry();
  // The overlay's QUIT: back to the song list.
  void Quit();
  bool leaving() const { return leaving_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool leaving_ = false;
};
