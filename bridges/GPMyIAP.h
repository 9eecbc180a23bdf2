#pragma once
// The purchase front over the store's billing host class ("com.velnor.mygpiap.MyIAPManager",
// through the host bridge; the desktop billing service here). It keeps the connection alive
// (every 120 frames, while the device is online), asks once for the products' names and prices,
// asks for a restore of owned products until one arrives, starts purchases, and takes the
// host's answers, which it receives as messages on its own object:
//   "SetProductDetails"       a map of identifier -> ProductDetail: fills the items
//   "Purchased"               {"productIds": [...]} (and the store's "orderId"): grants each,
//                             saves the store, then acknowledges with "PurchasedHandled"
//   "PurchaseRestoreCallback" one identifier: restores that product
// A purchase is acknowledged only when every identifier in it was granted; one with an
// identifier nobody grants (unknown, or arriving before IAPBusiness listens) stays pending with
// the store, which delivers it again. A purchase the store delivers again after its grant was
// saved (the game ended before the acknowledgement) is acknowledged without a second grant.
// In the editor nothing is called. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "bridges/MyIAP.h"
#include "engine/platform/HostBridge.h"

enum class GPConnectionState { DISCONNECTED = 0, CONNECTING = 1, CONNECTED = 2, CLOSED = 3 };

// One product as the store reports it; only name and formattedPrice are used.
struct ProductDetail {
  std::string productId, productType, title, name, description, priceCurrencyCode, formattedPrice;
};

class GPMyIAP : public MyIAP {
 public:
  static constexpr const char* kHostClass = "com.velnor.mygpiap.MyIAPManager";

  HostObjectRef MyIAPManagerClass;
  HostObjectRef MyIAPManagerObject;
  bool hasActivity = false;  // the player activity, kept for "Purchase"
  int internetReachability = 0;
  GPConnectionState ConnectState = GPConnectionState::CLOSED;
  std::map<std::string, ProductDetail> _productDetails;
  bool isQueryedProducts = false;
  bool isPurchaseRestored = false;
  float lastQueryProductTime = 0;
  float lastPurchaseRestoreTime = 0;

  void InitAD() override;
  // Reports the request to analytics first, then asks the host to buy.
  void Purchase(const std::string& productId) override;
  void Purchase(const std::vector<std::string>& productIds) override;

  void SetProductDetails(const std::string& pdMapJson);
  void Purchased(const std::string& result);
  void PurchaseRestoreCallback(const std::string& productId);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void QueryProducts();
  void PurchaseRestore();
  HostActivity activity_;
};
