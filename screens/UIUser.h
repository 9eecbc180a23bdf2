#pragma once
// The main menu's player badge ("UIUserBtn"): the player's icon and name, kept up to date
// every frame; pressing it opens the profile panel. Main thread only.
#include <string>

#include "engine/core/Component.h"

class UILabel;
class UITexture;

class UIUser : public Component {
 public:
  UILabel* label = nullptr;
  UITexture* texture = nullptr;

  void OnClickIcon();

 protected:
  void Update() override;

 private:
  int shownIcon_ = 0;
};
