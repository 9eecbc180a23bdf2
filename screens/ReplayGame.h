#pragma once
// The result screen's replay button: starts the same song, difficulty and mode again one
// second after the press, for StartGameButtons::kEnergyPerStart energy points; with fewer,
// the energy buy panel (buyTiLi) opens and nothing is loaded. Main thread only.
#include "engine/core/Component.h"

class GameObject;

class ReplayGame : public Component {
 public:
  GameObject* buyTiLi = nullptr;

  // True when the replay was paid for and is loading.
  bool StartGame();
  void LoadLevel();

 private:
  bool started_ = false;
};
