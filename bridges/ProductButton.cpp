/*
 * Shows one product's name, price and owned state, and sends a click to the purchase front.
 * Refresh does the display work on enabling and again every frame, so store details or a purchase
 * that arrive later appear without a notification.
 */
#include "bridges/ProductButton.h"

#include "bridges/IAPBusiness.h"
#include "bridges/MyIAP.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace {

void HideSibling(GameObject* button, const char* name) {
  GameObject* parent = button->parent();
  if (!parent) return;
  if (GameObject* sibling = parent->FindChild(name)) sibling->SetActive(false);
}

}  // namespace

void ProductButton::Awake() {
  if (!btn) return;
  // The button keeps this handler and may outlive the component; the token stops a late click from
  // touching a dead object.
  std::weak_ptr<void> alive = LifeToken();
  btn->onClick.push_back([this, alive] {
    if (!alive.expired()) OnClick();
  });
}

void ProductButton::OnClick() {
  if (MyIAP* iap = MyIAP::Instance()) {
    iap->Purchase(ProductName(productId));
  } else {
    Log::Error("ProductButton: no purchase front for " + ProductName(productId));
  }
}

void ProductButton::OnEnable() { Refresh(); }

void ProductButton::LateUpdate() { Refresh(); }

void ProductButton::Refresh() {
  if (!lbProductName || !lbProductPrice) {
    SetEnabled(false);
    return;
  }
  const IAPItem* item = IAPBusiness::Item(ProductName(productId));
  if (!item) return;
  lbProductName->text = item->name;
  lbProductPrice->text = item->formattedPrice;
  // Ownership is recorded for coin packs too, so canBuyTimes is tested first to keep them on sale.
  if (item->canBuyTimes || !IAPBusiness::IsOwn(productId)) return;
  lbProductPrice->text = "Purchased";
  if (GameObject* bg = gameObject()->FindChild("bg")) bg->SetActive(false);
  switch (productId) {
    case ProductID::remove_inter_ad:
      HideSibling(gameObject(), "NoneAllAD");
      break;
    case ProductID::remove_award_ad:
      for (const char* n : {"1", "2", "3", "NoneAllAD"}) HideSibling(gameObject(), n);
      break;
    case ProductID::remove_all_ad:
      for (const char* n : {"1", "2", "3", "NoneAD1", "NoneAD2"}) HideSibling(gameObject(), n);
      break;
    case ProductID::buy_golden_sword:
      if (onSwordOwned && !swordTold_) {
        // Set before the call, so a refresh triggered from inside the callback cannot run it
        // twice.
        swordTold_ = true;
        onSwordOwned();
      }
      break;
    default:
      break;
  }
  // Reached only for an owned permanent product, which cannot be bought again.
  if (btn) btn->isEnabled = false;
}
