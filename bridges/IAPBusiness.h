#pragma once
// The shop's product table and what a purchase grants. It sits on the purchase front's object
// and, once it starts, listens to the front's OnPurchased and OnPurchaseRestored (it logs
// "can not find MyIAP,on:<object>" when the object has none). Main thread only.
//
// Items() is the table, in shop order: dim_p1, dim_p3, remove_inter_ad, remove_award_ad,
// remove_all_ad, unlock_all_songs, buy_golden_sword, each with "connecting" and "-" until the
// store's details arrive. A grant is economy/ShopGrants's; every purchase also records the
// product as owned (OwnedProducts, in the preference store).
#include <string>
#include <vector>

#include "bridges/ProductID.h"
#include "engine/core/Component.h"

struct IAPItem {
  ProductID productId = ProductID::dim_p1;
  bool canBuyTimes = false;  // a coin pack: can be bought again, never restored
  std::string name = "connecting";
  std::string formattedPrice = "-";
};

class MyIAP;

class IAPBusiness : public Component {
 public:
  // The current world's table (built on first use).
  static std::vector<IAPItem>& Items();
  // The item of `id`, or null.
  static IAPItem* Item(const std::string& productId);

  static bool IsOwn(ProductID productID);
  static void SetOwn(ProductID productID);

  // Grants a completed purchase; false (logged, nothing granted) for an unknown identifier.
  bool OnPurchased(const std::string& productId);
  // Grants a restored permanent product; a coin pack is never restored. False for an unknown
  // identifier.
  bool OnPurchaseRestore(const std::string& productId);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  static void Grant(ProductID id);
  MyIAP* iap_ = nullptr;
  int purchasedToken_ = 0;
  int restoredToken_ = 0;
};
