#pragma once
// The play scene's pause button (also the "pause" key): pauses the music and shows the
// pause overlay; pressed again it hides the overlay and resumes after a fresh lead-in.
// Only while playing (countdown, lead-in or music). Main thread only.
#include <string>

#include "engine/core/Component.h"

class GameObject;
class RhythmGameController;
class UISprite;

class PauseButton : public Component {
 public:
  RhythmGameController* rhythmGameController = nullptr;
  std::string sprites[2] = {"pause", "play"};  // playing, paused
  UISprite* image = nullptr;
  GameObject* overlay = nullptr;

  void Toggle();

 protected:
  void Start() override;
  void Update() override;
};
