#pragma once
// The starter gift pack's button: 100 coins once (as a sign-in gain), its effect and
// fly-up, and "isFirstLiBao" = 1 so the song list offers it no more. Main thread only.
#include "engine/core/Component.h"

class GameObject;
class UIButton;

class GetLiBao : public Component {
 public:
  GameObject* GetEff = nullptr;
  UIButton* Btn = nullptr;
  GameObject* numPos = nullptr;

  void GetCoin();
};
