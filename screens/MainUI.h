#pragma once
// The main menu's decoration: the glow behind the list breathes and the grade picture
// stretches with band 3 of the music analyser; the puzzle badge; the lottery entry, hidden
// once rewarded videos were removed by purchase (every spin is a video). Main thread only.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GameObject;
class UIWidget;

class MainUI : public Component {
 public:
  std::vector<UIWidget*> lightCenter;
  float L_Alpha = 0.1f;
  GameObject* gradePic = nullptr;
  GameObject* blackColl = nullptr;
  GameObject* redDot = nullptr;
  GameObject* lottery = nullptr;

 protected:
  void Start() override;
  void Update() override;

 private:
  Vector3 offset_{0, 0, 0};
};
