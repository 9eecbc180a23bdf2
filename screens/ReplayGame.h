#pragma once
// The result screen's replay button: starts the same song, difficulty and mode again one
// second after the press. Energy is not kept yet, so a replay costs nothing. Main thread only.
#include "engine/core/Component.h"

class GameObject;

class ReplayGame : public Component {
 public:
  GameObject* buyTiLi = nullptr;

  void StartGame();
  void LoadLevel();

 private:
  bool started_ = false;
};
