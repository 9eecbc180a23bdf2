/*
 * Drives the host's billing object by polling and handles its answers as text messages. InitAD
 * looks up the class, its instance and the activity; Update then reads the connection state and
 * reconnects, or asks for product details and a restore. Those two requests repeat until their
 * callbacks set isQueryedProducts and isPurchaseRestored. A purchase leaves through Purchase and
 * returns through Purchased, which uses the records in IAPGranted to tell a new grant from a
 * repeated one.
 */
#include "bridges/GPMyIAP.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bridges/IAPBusiness.h"
#include "bridges/MyEventBusiness.h"
#include "data/PrefKeys.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

bool InEditor() { return Device::Current().isEditor(); }

// Removes every double quote, so an identifier that arrives as a quoted JSON string matches the
// bare product name.
std::string Unquoted(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return s;
}

// The grant records: "<order>:<product>" entries, the latest kept.
constexpr size_t kGrantRecords = 64;

// Splits on ';', so "A1:x;A2:y" gives two entries and an empty store gives none. An entry must not
// contain ';' itself.
std::vector<std::string> GrantRecords() {
  std::vector<std::string> out;
  std::stringstream ss(PrefKeys::IAPGranted.Get());
  for (std::string e; std::getline(ss, e, ';');)
    if (!e.empty()) out.push_back(e);
  return out;
}

bool WasGranted(const std::string& record) {
  const auto records = GrantRecords();
  return std::find(records.begin(), records.end(), record) != records.end();
}

void RecordGrant(const std::string& record) {
  auto records = GrantRecords();
  records.push_back(record);
  // With 65 entries the first one is dropped. An order is therefore remembered only until 64 newer
  // grants have followed it.
  if (records.size() > kGrantRecords) records.erase(records.begin(), records.end() - kGrantRecords);
  std::string text;
  for (const std::string& r : records) text += (text.empty() ? "" : ";") + r;
  PrefKeys::IAPGranted.Set(text);
}

}  // namespace

void GPMyIAP::Awake() {
  MyIAP::Awake();
  RegisterMessage("SetProductDetails", [this](const std::string& text) { SetProductDetails(text); });
  RegisterMessage("Purchased", [this](const std::string& text) { Purchased(text); });
  RegisterMessage("PurchaseRestoreCallback", [this](const std::string& text) { PurchaseRestoreCallback(text); });
}

// Each lookup needs the one before it. The first failure disables the component and returns before
// the host's "init" is called.
void GPMyIAP::InitAD() {
  if (InEditor()) return;
  HostBridge& bridge = HostBridge::Current();
  MyIAPManagerClass = bridge.FindClass(kHostClass);
  if (!MyIAPManagerClass) {
    Log::Error(std::string("can not find class:") + kHostClass);
    SetEnabled(false);
    return;
  }
  MyIAPManagerObject = bridge.Call<HostObjectRef>(MyIAPManagerClass, "getInstance");
  if (!MyIAPManagerObject) {
    Log::Error("can not get MyIAPManagerObject");
    SetEnabled(false);
    return;
  }
  activity_ = bridge.currentActivity();
  hasActivity = activity_.id != 0;
  if (!hasActivity) {
    Log::Error("can not find the player activity");
    SetEnabled(false);
    return;
  }
  bridge.Call(MyIAPManagerObject, "init", activity_);
}

void GPMyIAP::Update() {
  // Passes on frames 117, 237, 357 and so on, about every two seconds at 60 frames a second.
  if (InEditor() || !isInstance() || (Time::frameCount() + 3) % 120 != 0) return;
  internetReachability = int(Device::Current().internetReachability());
  if (internetReachability == 0) return;
  HostBridge& bridge = HostBridge::Current();
  try {
    // The host's number is cast directly, so the enum values must equal the host's. A number
    // outside 0 to 3 matches no case below, and nothing is done in that round.
    ConnectState = GPConnectionState(bridge.CallThrowing<int>(MyIAPManagerObject, "GetClientConnectionState"));
  } catch (const std::exception& e) {
    Log::Error(std::string("获取联网状态失败:") + e.what());
    return;
  }
  switch (ConnectState) {
    case GPConnectionState::DISCONNECTED:
    case GPConnectionState::CLOSED:
      try {
        bridge.CallThrowing(MyIAPManagerObject, "connectGooglePlay");
      } catch (const std::exception& e) {
        Log::Error(std::string("连接GooglePlay出现异常:") + e.what());
      }
      break;
    case GPConnectionState::CONNECTED:
      // The stamps start at 0, so the first request waits until the clock passes 5. With checks
      // two seconds apart, a request at 6 is skipped at 8 and 10 and repeated at 12 if still
      // unanswered.
      if (!isQueryedProducts && Time::time() - lastQueryProductTime > 5) QueryProducts();
      if (!isPurchaseRestored && Time::time() - lastPurchaseRestoreTime > 5) PurchaseRestore();
      break;
    case GPConnectionState::CONNECTING:
      break;
  }
}

void GPMyIAP::QueryProducts() {
  // Stamped before the call, so a call that throws also waits out the five seconds.
  lastQueryProductTime = Time::time();
  nlohmann::json ids = nlohmann::json::array();
  for (const IAPItem& item : IAPBusiness::Items()) ids.push_back(ProductName(item.productId));
  try {
    HostBridge::Current().CallThrowing(MyIAPManagerObject, "QueryProduct", nlohmann::json{{"productIds", ids}}.dump());
  } catch (const std::exception& e) {
    Log::Error(std::string("获取产品信息出现异常：") + e.what());
  }
}

void GPMyIAP::PurchaseRestore() {
  lastPurchaseRestoreTime = Time::time();
  if (!MyIAPManagerObject) return;
  try {
    HostBridge::Current().CallThrowing(MyIAPManagerObject, "purchaseRestore");
  } catch (const std::exception& e) {
    Log::Error(std::string("恢复购买出现异常：") + e.what());
  }
}

void GPMyIAP::SetProductDetails(const std::string& pdMapJson) {
  try {
    const auto j = nlohmann::json::parse(pdMapJson);
    // Filled aside and moved in only when the whole message has been read. A field of the wrong
    // type throws, which leaves the old details and the unset flag, so Update asks again.
    std::map<std::string, ProductDetail> details;
    for (const auto& [id, d] : j.items()) {
      ProductDetail pd;
      // A missing productId falls back to the map's key; the other missing fields become empty.
      pd.productId = d.value("productId", id);
      pd.productType = d.value("productType", "");
      pd.title = d.value("title", "");
      pd.name = d.value("name", "");
      pd.description = d.value("description", "");
      pd.priceCurrencyCode = d.value("priceCurrencyCode", "");
      pd.formattedPrice = d.value("formattedPrice", "");
      details[id] = pd;
    }
    _productDetails = std::move(details);
  } catch (const std::exception& e) {
    Log::Error("SetProductDetails convert fail from:" + pdMapJson + "\n" + e.what());
    return;
  }
  // Writes into the shared item list itself. Items the store did not mention keep their present
  // name and price.
  for (IAPItem& item : IAPBusiness::Items()) {
    auto it = _productDetails.find(ProductName(item.productId));
    if (it == _productDetails.end()) continue;
    item.name = it->second.name;
    item.formattedPrice = it->second.formattedPrice;
  }
  isQueryedProducts = true;
}

void GPMyIAP::Purchase(const std::string& productId) {
  Velnor::MyEvent::MyEventBusiness::purchase(productId);
  Purchase(std::vector<std::string>{productId});
}

// Sends no analytics event; the single-product overload does that. Returning here says nothing
// about success, since the outcome arrives later as a "Purchased" message.
void GPMyIAP::Purchase(const std::vector<std::string>& productIds) {
  if (InEditor() || !MyIAPManagerObject) return;
  const std::string json = nlohmann::json{{"productIds", productIds}}.dump();
  try {
    HostBridge::Current().CallThrowing(MyIAPManagerObject, "Purchase", activity_, json);
  } catch (const std::exception& e) {
    Log::Error(std::string("GPMyIAP Purchase: ") + e.what());
  }
}

void GPMyIAP::Purchased(const std::string& result) {
  std::vector<std::string> ids;
  std::string orderId;
  try {
    const auto j = nlohmann::json::parse(result);
    // A message without productIds throws here and ends with nothing granted or acknowledged. An
    // identifier sent as a bare number is taken by its digits.
    for (const auto& e : j.at("productIds")) ids.push_back(Unquoted(e.is_string() ? e.get<std::string>() : e.dump()));
    if (j.contains("orderId") && j["orderId"].is_string()) orderId = j["orderId"].get<std::string>();
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return;
  }
  // Turns false when an identifier is not granted, while the others still get their turn. If order
  // "7" holds a and b and only a succeeds, "7:a" is recorded and the purchase stays pending; the
  // next delivery skips a and tries b again.
  bool all = true;
  for (const std::string& id : ids) {
    // The store's order names each grant, so a purchase delivered again is granted once.
    const std::string record = orderId.empty() ? std::string() : orderId + ":" + id;
    if (!record.empty() && WasGranted(record)) {
      Log::Info("GPMyIAP: " + record + " was granted before; acknowledging it");
      // Leaves `all` true, so a purchase whose identifiers were all granted earlier still reaches
      // the acknowledgement.
      continue;
    }
    if (OnPurchased.empty()) {
      Log::Error("class:GPMyIAP,Purchased OnPurchased is null");
      all = false;
      continue;
    }
    if (!OnPurchased.Raise(id)) {
      all = false;
      continue;
    }
    // Recorded only after a listener accepted the product; an earlier record would make the next
    // delivery skip a product the player never got.
    if (!record.empty()) RecordGrant(record);
  }
  // The grants are on disk before the store hears of them: a crash in between leaves the
  // purchase pending, delivered again and acknowledged then, never paid for and lost.
  PlayerPrefs::Save();
  if (!all) {
    Log::Warning("GPMyIAP: purchase not acknowledged, it stays pending: " + result);
    return;
  }
  try {
    // The host gets its own message back unchanged. If this call throws, the saved records keep a
    // later delivery of the same order from granting twice.
    HostBridge::Current().CallThrowing(MyIAPManagerObject, "PurchasedHandled", result);
  } catch (const std::exception& e) {
    Log::Error(std::string("GPMyIAP PurchasedHandled: ") + e.what());
  }
}

void GPMyIAP::PurchaseRestoreCallback(const std::string& productId) {
  const std::string id = Unquoted(productId);
  if (!OnPurchaseRestored.empty()) {
    OnPurchaseRestored.Raise(id);
  } else {
    Log::Error("GPMyIAP, PurchaseRestoreCallback OnPurchaseRestore is null");
  }
  // Each callback carries one product, so several owned products take several calls. The first
  // stops Update from asking again; later ones are still raised.
  isPurchaseRestored = true;
}
