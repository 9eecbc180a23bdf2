#pragma once
// The desktop's billing service, registered with the host bridge under the billing host class
// name, so the game's purchase front talks to it exactly as it would to the phone's. The class
// answers "getInstance" with the service's one instance, which answers "init",
// "GetClientConnectionState", "connectGooglePlay", "QueryProduct", "purchaseRestore",
// "Purchase" and "PurchasedHandled":
//   - the connection goes CLOSED -> CONNECTING on "connectGooglePlay" and CONNECTED
//     `connectDelaySeconds` of game time later (0 DISCONNECTED, 1 CONNECTING, 2 CONNECTED,
//     3 CLOSED); on every connect, purchases not yet acknowledged are delivered again;
//   - "QueryProduct" answers "SetProductDetails" with the names and prices of the store's
//     seven products (those asked for);
//   - "Purchase" puts up the BillingCard (Buy / Cancel) over the paused game; Buy records the
//     purchase as pending in the service's file and sends "Purchased" with
//     {"productIds": [...], "orderId": "..."}; Cancel sends nothing;
//   - "PurchasedHandled" with that exact text acknowledges it: a coin pack is used up, a
//     permanent product stays owned; "purchaseRestore" sends "PurchaseRestoreCallback" with
//     the identifier of every permanent product owned.
// Owned products, pending purchases and the order counter are kept in "billing.json" in the
// data folder (written whole to a temporary file and renamed over it), so they outlive a wiped
// preference store and a killed process. Callbacks go to `callbackObject` from the service's
// own thread, through the host messenger (the dispatcher).
// Failures (`fail`): "connect" every connection attempt ends DISCONNECTED; "throw" every
// "GetClientConnectionState" throws; "decline" the store declines every purchase (nothing is
// sent); "crash_on_ack" the process is killed the moment an acknowledgement arrives, before
// the service records it (what a crash between the grant and the acknowledgement leaves).
// `answer` plays the player at the card: "buy", "cancel", "fail" (the store reports an error);
// "player" (the default) waits for the player, and buys in a run nobody drives.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "hosts/HostWorker.h"

class BillingCard;
class Settings;
class World;

struct DesktopBillingHostConfig {
  double connectDelaySeconds = 1.0;
  std::string answer = "player";  // player, buy, cancel, fail
  std::string fail = "none";      // none, connect, throw, decline, crash_on_ack
  bool nobodyDrives = false;      // "player" buys by itself
  std::string dataDir;            // where billing.json is kept; empty: nothing is kept
  std::string callbackObject = "MyIAP";

  // From the settings "billing_connect_delay", "billing_answer" and "billing_fail"; a value
  // out of range is reported and replaced by its default.
  static DesktopBillingHostConfig FromSettings(const Settings& settings, bool nobodyDrives, std::string dataDir);
};

// One product of the desktop store.
struct BillingProduct {
  const char* id;
  const char* name;
  const char* price;
  bool consumable;
};

class DesktopBillingHost : public std::enable_shared_from_this<DesktopBillingHost> {
 public:
  static constexpr const char* kHostClass = "com.velnor.mygpiap.MyIAPManager";
  enum State { DISCONNECTED = 0, CONNECTING = 1, CONNECTED = 2, CLOSED = 3 };

  // Main thread: loads the service's file, starts its thread, registers the host class with
  // the world's bridge, makes the card's object (it survives scene loads) and keeps the host
  // as a world service until the world ends.
  static std::shared_ptr<DesktopBillingHost> Install(World& world, DesktopBillingHostConfig config);
  static DesktopBillingHost* Find(World& world);
  static const std::vector<BillingProduct>& Catalogue();
  static const BillingProduct* Product(const std::string& id);

  DesktopBillingHost(World& world, DesktopBillingHostConfig config);
  ~DesktopBillingHost();
  DesktopBillingHost(const DesktopBillingHost&) = delete;
  DesktopBillingHost& operator=(const DesktopBillingHost&) = delete;

  const DesktopBillingHostConfig& config() const { return config_; }
  BillingCard* card() const;
  // Changes the failure setting while the service runs (tests). Any thread.
  void SetFail(const std::string& fail);

  // Every call the game made and every callback sent ("GetClientConnectionState",
  // "Purchased", ...), in order. Any thread.
  std::vector<std::string> calls() const;
  void ClearCalls();
  // The permanent products the service holds as owned, and the purchases not acknowledged.
  std::set<std::string> owned() const;
  size_t pendingCount() const;
  // Blocks until the service's thread has done everything asked of it so far (tests).
  void WaitIdle() { worker_.WaitIdle(); }

  // Main thread, from the card: the player's answer ("buy", "cancel", "fail").
  void CardAnswered(const std::string& answer);

 private:
  struct Pending {
    std::string orderId;
    std::vector<std::string> productIds;
    std::string json;  // what "Purchased" carried; its acknowledgement names it
  };

  void Register(HostBridge& bridge);
  void Record(const std::string& call);
  void Tick();  // main thread, once per frame
  // The service's thread.
  void Send(const std::string& method, const std::string& text);
  void Connected();
  void StartPurchase(const std::string& json);
  void Load();
  void SaveFile();

  DesktopBillingHostConfig config_;
  HostMessenger messenger_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  HostObjectRef instance_;
  std::weak_ptr<void> cardAlive_;
  BillingCard* card_ = nullptr;

  mutable std::mutex mutex_;  // everything below
  State state_ = CLOSED;
  double connectDue_ = 0;
  std::string fail_;
  std::vector<std::string> calls_;
  std::set<std::string> owned_;
  std::vector<Pending> pending_;
  std::vector<std::string> asking_;  // the products on the card, while it is up
  int nextOrder_ = 1;

  HostWorker worker_;  // last: its thread stops before the state goes
};
