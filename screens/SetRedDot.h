#pragma once
// The red dot on the main menu's sign-in entry (redDot3): shown while today's reward is
// unclaimed, or while the claims kept are a past cycle's; off while no server time is held.
// Follows the claims as they are made. Main thread only.
#include "engine/core/Component.h"

class GameObject;

class SetRedDot : public Component {
 public:
  GameObject* redDot3 = nullptr;

 protected:
  void Update() override;
};
