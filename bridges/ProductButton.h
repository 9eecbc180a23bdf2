#pragma once
// One button of the purchase shop: shows its product's name and price from the product table
// ("connecting" and "-" until the store answers) and buys it when clicked. Once a permanent
// product is owned the price reads "Purchased", the button's child "bg" is hidden, the button
// is disabled and, by product, siblings (children of the button's parent) are hidden:
//   remove_inter_ad: "NoneAllAD";  remove_award_ad: "1", "2", "3", "NoneAllAD";
//   remove_all_ad: "1", "2", "3", "NoneAD1", "NoneAD2".
// It refreshes itself when shown and after every frame's updates; without both labels it switches itself off.
// Main thread only.
#include <functional>

#include "bridges/ProductID.h"
#include "engine/core/Component.h"

class UIButton;
class UILabel;

class ProductButton : public Component {
 public:
  ProductID productId = ProductID::dim_p1;
  UILabel* lbProductName = nullptr;
  UILabel* lbProductPrice = nullptr;
  UIButton* btn = nullptr;
  // Runs once when the gold sword is seen owned (a button that also offers the sword in the
  // boosts panel takes it at once there).
  std::function<void()> onSwordOwned;

  void OnClick();

 protected:
  // Hooks up the button: set the fields before the object wakes (build it inactive).
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Refresh();
  bool swordTold_ = false;
};
