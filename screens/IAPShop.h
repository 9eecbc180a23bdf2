#pragma once
// The purchase shop panel: the seven product buttons (ProductButton, each named after its
// product identifier) and a status line that reads "Connecting to the store..." until the
// store's names and prices have arrived. Opened from the main menu's "ShopBtn"; Close hides
// it. Main thread only.
#include "engine/core/Component.h"

class UILabel;

class IAPShop : public Component {
 public:
  UILabel* status = nullptr;

  void Open();
  void Close();

 protected:
  void Update() override;
};
