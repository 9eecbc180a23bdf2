/*
 * Turns completed and restored purchases into ownership records and grants, using a product table
 * kept per world. Start looks for the MyIAP on the same object and adds one listener to each of
 * its two events; OnDestroy takes them off again. Both listeners work from the identifier text,
 * record ownership and then call Grant. Their bool goes back to MyIAP::Event::Raise, which
 * combines the answers of its listeners.
 */
#include "bridges/IAPBusiness.h"

#include "bridges/MyIAP.h"
#include "data/OwnedProducts.h"
#include "data/PerWorld.h"
#include "economy/ShopGrants.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace {

std::vector<IAPItem> BuildItems() {
  std::vector<IAPItem> items;
  for (ProductID id : {ProductID::dim_p1, ProductID::dim_p3, ProductID::remove_inter_ad, ProductID::remove_award_ad,
                       ProductID::remove_all_ad, ProductID::unlock_all_songs, ProductID::buy_golden_sword}) {
    IAPItem item;
    item.productId = id;
    // True for dim_p1 and dim_p3 only. The flag makes a restore skip the product and keeps
    // ProductButton from showing it as purchased.
    item.canBuyTimes = id == ProductID::dim_p1 || id == ProductID::dim_p3;
    items.push_back(item);
  }
  return items;
}

PerWorld<std::vector<IAPItem>> gItems{BuildItems()};

}  // namespace

std::vector<IAPItem>& IAPBusiness::Items() { return gItems.Ref(); }

// The pointer leads into the table itself, so it holds only while the vector is neither resized
// nor replaced.
IAPItem* IAPBusiness::Item(const std::string& productId) {
  for (IAPItem& item : Items())
    if (ProductName(item.productId) == productId) return &item;
  return nullptr;
}

bool IAPBusiness::IsOwn(ProductID productID) { return OwnedProducts::IsOwn(ProductName(productID)); }
void IAPBusiness::SetOwn(ProductID productID) { OwnedProducts::SetOwn(ProductName(productID)); }

void IAPBusiness::Start() {
  iap_ = gameObject()->GetComponent<MyIAP>();
  if (!iap_) {
    Log::Error("can not find MyIAP,on:" + gameObject()->name());
    return;
  }
  purchasedToken_ = iap_->OnPurchased.Add([this](const std::string& id) { return OnPurchased(id); });
  restoredToken_ = iap_->OnPurchaseRestored.Add([this](const std::string& id) { return OnPurchaseRestore(id); });
}

void IAPBusiness::OnDestroy() {
  // Without a front, Start added no listeners, so there is nothing to remove.
  if (!iap_) return;
  iap_->OnPurchased.Remove(purchasedToken_);
  iap_->OnPurchaseRestored.Remove(restoredToken_);
}

bool IAPBusiness::OnPurchased(const std::string& productId) {
  const std::optional<ProductID> id = ParseProductID(productId);
  if (!id) {
    Log::Error("IAPBusiness OnPurchased, unknown productId:" + productId + ",pId:" + ProductName(ProductID::dim_p1));
    return false;
  }
  SetOwn(*id);
  Grant(*id);
  return true;
}

bool IAPBusiness::OnPurchaseRestore(const std::string& productId) {
  bool known = false;
  for (const IAPItem& item : Items()) {
    if (ProductName(item.productId) != productId) continue;
    // Set before the coin pack check: a restored dim_p1 grants nothing, yet counts as known and
    // returns true without an error.
    known = true;
    if (item.canBuyTimes) continue;  // coin packs are used up, never restored
    SetOwn(item.productId);
    Grant(item.productId);
  }
  if (!known) Log::Error("IAPBusiness OnPurchaseRestore, unknown productId:" + productId);
  return known;
}

void IAPBusiness::Grant(ProductID id) {
  if (!ShopGrants::Grant(ProductName(id)))
    Log::Error("unknown productId:" + ProductName(id) + ",pId:" + std::to_string(int(id)));
}
