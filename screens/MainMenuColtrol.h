#pragma once
// Opens and closes a panel of the main menu: a click on `musicListButton` shows `musicList`
// and plays its fade from the start, a click on `musicListExit` hides it. Main thread only.
#include "engine/core/Component.h"

class GameObject;

class MainMenuColtrol : public Component {
 public:
  GameObject* musicListButton = nullptr;
  GameObject* musicListExit = nullptr;
  GameObject* musicList = nullptr;

 protected:
  void Start() override;
};
