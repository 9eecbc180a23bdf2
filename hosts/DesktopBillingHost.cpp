/*
 * Plays a phone store's billing service for the desktop game: it connects after a delay, describes
 * products, sells them through a confirmation card and remembers purchases in a JSON file. Bridge
 * calls record themselves and either change state under mutex_ or queue work on the service
 * thread; Tick, a hook in the frame's input phase, supplies the clock for connecting. A bought
 * item is saved as pending before the game is told, and is delivered again at each connection
 * until the game acknowledges it with the very same text. The card lives on the main thread and is
 * reached through the dispatcher.
 */
#include "hosts/DesktopBillingHost.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "hosts/BillingCard.h"

namespace {

const char* kFileName = "billing.json";

bool OneOf(const std::string& v, std::initializer_list<const char*> options) {
  for (const char* o : options)
    if (v == o) return true;
  return false;
}

std::string Choice(const Settings& settings, const char* key, std::initializer_list<const char*> options,
                   const std::string& fallback) {
  // An empty or misspelt value is reported with the allowed words and replaced, so the code after
  // this only meets known ones.
  const std::string v = settings.GetString(key);
  if (OneOf(v, options)) return v;
  std::string list;
  for (const char* o : options) list += std::string(list.empty() ? "" : ", ") + o;
  Log::Warning(std::string("setting ") + key + ": '" + v + "' is none of " + list + "; using " + fallback);
  return fallback;
}

// The identifiers of a {"productIds": [...]} text; empty when it is not one.
std::vector<std::string> ProductIds(const std::string& text) {
  std::vector<std::string> ids;
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("productIds") || !j["productIds"].is_array()) return ids;
  // Entries that are not strings are skipped; order and repeats are kept.
  for (const auto& e : j["productIds"])
    if (e.is_string()) ids.push_back(e.get<std::string>());
  return ids;
}

}  // namespace

DesktopBillingHostConfig DesktopBillingHostConfig::FromSettings(const Settings& settings, bool nobodyDrives,
                                                                std::string dataDir) {
  DesktopBillingHostConfig c;
  c.nobodyDrives = nobodyDrives;
  c.dataDir = std::move(dataDir);
  const std::string delay = settings.GetString("billing_connect_delay");
  char* end = nullptr;
  const double v = std::strtod(delay.c_str(), &end);
  // The whole text has to be a number: "1.5" passes, "1.5s" stops at the "s" and is refused. NaN
  // fails both comparisons and infinity the upper one, so neither gets through; a refused value
  // leaves the field's default.
  if (!delay.empty() && end && *end == '\0' && v >= 0 && v <= 600) {
    c.connectDelaySeconds = v;
  } else {
    Log::Warning("setting billing_connect_delay: '" + delay + "' is not a number from 0 to 600; using 1");
  }
  c.answer = Choice(settings, "billing_answer", {"player", "buy", "cancel", "fail"}, "player");
  c.fail = Choice(settings, "billing_fail", {"none", "connect", "throw", "decline", "crash_on_ack"}, "none");
  return c;
}

const std::vector<BillingProduct>& DesktopBillingHost::Catalogue() {
  // Built once and kept for the whole run, so the pointers Product hands out stay valid when a
  // purchase carries them outside the lock.
  static const std::vector<BillingProduct> products = {
      {"dim_p1", "Pouch of 60 Diamonds", "$0.99", true},
      {"dim_p3", "Chest of 1000 Diamonds", "$9.99", true},
      {"remove_inter_ad", "No Interstitials", "$1.99", false},
      {"remove_award_ad", "Rewards Without Videos", "$2.99", false},
      {"remove_all_ad", "No Ads at All", "$3.99", false},
      {"unlock_all_songs", "Every Song Open", "$4.99", false},
      {"buy_golden_sword", "The Golden Sword", "$1.99", false},
  };
  return products;
}

const BillingProduct* DesktopBillingHost::Product(const std::string& id) {
  for (const BillingProduct& p : Catalogue())
    if (id == p.id) return &p;
  return nullptr;
}

std::shared_ptr<DesktopBillingHost> DesktopBillingHost::Install(World& world, DesktopBillingHostConfig config) {
  // The host has to be owned by a shared_ptr before Register runs, because Register and
  // StartPurchase take weak references to it from weak_from_this.
  auto host = std::make_shared<DesktopBillingHost>(world, std::move(config));
  world.SetService<DesktopBillingHost>(host);
  HostBridge* bridge = world.GetService<HostBridge>();
  if (!bridge) bridge = InstallHostBridge(world);
  host->Register(*bridge);
  GameObject* root = BillingCard::CreateObject();
  host->card_ = root->GetComponent<BillingCard>();
  host->card_->host = host;
  // The card belongs to its game object, not to this host. The token expires with it, and card()
  // then answers null in place of a dangling pointer.
  host->cardAlive_ = host->card_->LifeToken();
  std::weak_ptr<DesktopBillingHost> weak = host;
  world.AddHook(FramePhase::Input, [weak] {
    if (auto h = weak.lock()) h->Tick();
  });
  return host;
}

DesktopBillingHost* DesktopBillingHost::Find(World& world) { return world.GetService<DesktopBillingHost>(); }

DesktopBillingHost::DesktopBillingHost(World& world, DesktopBillingHostConfig config)
    : config_(std::move(config)),
      messenger_(world.dispatcherShared()),
      dispatcher_(world.dispatcherShared()),
      fail_(config_.fail) {
  // Purchases of earlier runs are read before any bridge method is registered, so the game never
  // sees the state half loaded.
  Load();
}

DesktopBillingHost::~DesktopBillingHost() = default;

BillingCard* DesktopBillingHost::card() const { return cardAlive_.expired() ? nullptr : card_; }

void DesktopBillingHost::SetFail(const std::string& fail) {
  std::lock_guard lock(mutex_);
  fail_ = fail;
}

void DesktopBillingHost::Record(const std::string& call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(call);
}

std::vector<std::string> DesktopBillingHost::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

void DesktopBillingHost::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::set<std::string> DesktopBillingHost::owned() const {
  std::lock_guard lock(mutex_);
  return owned_;
}

size_t DesktopBillingHost::pendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

void DesktopBillingHost::Register(HostBridge& bridge) {
  // The host owns instance_, whose functions would own the host in turn if they held it strongly;
  // the weak reference breaks that circle.
  std::weak_ptr<DesktopBillingHost> weak = weak_from_this();
  instance_ = std::make_shared<HostObject>(kHostClass);
  // Every method answers its default once the service is gone.
  auto define = [&](const char* name, std::function<HostValue(DesktopBillingHost&, const HostArgs&)> fn) {
    instance_->Define(name, [weak, fn, name](const HostArgs& args) -> HostValue {
      auto h = weak.lock();
      if (!h) return {};
      // Recorded before the method runs, so a call that ends in an exception is still in the list.
      h->Record(name);
      return fn(*h, args);
    });
  };
  define("init", [](DesktopBillingHost&, const HostArgs& args) -> HostValue {
    Log::Info("billing host: init, activity " + std::to_string(HostArg<HostActivity>(args, 0).id));
    return {};
  });
  define("GetClientConnectionState", [](DesktopBillingHost& h, const HostArgs&) -> HostValue {
    std::lock_guard lock(h.mutex_);
    // Simulates a service that throws across the bridge; the lock guard releases mutex_ as the
    // exception leaves.
    if (h.fail_ == "throw") throw std::runtime_error("billing service unavailable");
    return int(h.state_);
  });
  define("connectGooglePlay", [](DesktopBillingHost& h, const HostArgs&) -> HostValue {
    std::lock_guard lock(h.mutex_);
    // Calls while connecting or connected change nothing, so asking repeatedly does not push the
    // due time back. Asked at 10 with a delay of 1, the connection is due at 11 and is made on the
    // first frame at or past that.
    if (h.state_ == DISCONNECTED || h.state_ == CLOSED) {
      h.state_ = CONNECTING;
      h.connectDue_ = Time::unscaledTime() + h.config_.connectDelaySeconds;
    }
    return {};
  });
  define("QueryProduct", [](DesktopBillingHost& h, const HostArgs& args) -> HostValue {
    const std::string text = HostArg<std::string>(args, 0);
    h.worker_.Post([&h, text] {
      {
        std::lock_guard lock(h.mutex_);
        if (h.state_ != CONNECTED) {
          Log::Warning("billing host: product query while not connected");
          return;
        }
      }
      nlohmann::ordered_json details = nlohmann::ordered_json::object();
      for (const std::string& id : ProductIds(text)) {
        const BillingProduct* p = Product(id);
        // Unknown identifiers are left out of the answer; if none is known the game still gets an
        // empty object, so a query made while connected is always answered.
        if (!p) continue;
        details[id] = {{"productId", id},
                       {"productType", "inapp"},
                       {"title", std::string(p->name) + " (Slashbeat)"},
                       {"name", p->name},
                       {"description", p->consumable ? "Diamonds for the shop, the boosts and the songs"
                                                     : "Yours for good, on every device of your account"},
                       {"priceCurrencyCode", "USD"},
                       {"formattedPrice", p->price}};
      }
      h.Send("SetProductDetails", details.dump());
    });
    return {};
  });
  define("purchaseRestore", [](DesktopBillingHost& h, const HostArgs&) -> HostValue {
    h.worker_.Post([&h] {
      std::set<std::string> owned;
      {
        std::lock_guard lock(h.mutex_);
        if (h.state_ != CONNECTED) return;
        // Copied so that the sends run without the lock. The game gets one message per owned
        // product, in the set's sorted order, and none at all when nothing is owned.
        owned = h.owned_;
      }
      for (const std::string& id : owned) h.Send("PurchaseRestoreCallback", id);
    });
    return {};
  });
  define("Purchase", [](DesktopBillingHost& h, const HostArgs& args) -> HostValue {
    // The product text is the second argument; the first is not used here.
    const std::string text = HostArg<std::string>(args, 1);
    h.worker_.Post([&h, text] { h.StartPurchase(text); });
    return {};
  });
  define("PurchasedHandled", [](DesktopBillingHost& h, const HostArgs& args) -> HostValue {
    const std::string text = HostArg<std::string>(args, 0);
    {
      std::lock_guard lock(h.mutex_);
      // Checked in the game's own call, before the acknowledgement is queued, so the purchase is
      // still pending in the file and the next run delivers it again.
      if (h.fail_ == "crash_on_ack") {
        Log::Error("billing host: crash_on_ack: ending the process before the acknowledgement is recorded");
        // SIGKILL ends the process without the usual flushing at exit, so buffered output, the
        // line above included, has to go out first.
        std::fflush(nullptr);
        std::raise(SIGKILL);
      }
    }
    h.worker_.Post([&h, text] {
      std::lock_guard lock(h.mutex_);
      for (auto it = h.pending_.begin(); it != h.pending_.end(); ++it) {
        // The acknowledgement must repeat the delivered text byte for byte; the same JSON with
        // other spacing or key order matches nothing and ends in the warning.
        if (it->json != text) continue;
        Log::Info("billing host: acknowledged " + it->orderId);
        // The erase invalidates the iterator, so the function returns without stepping the loop.
        // Ownership is untouched: only the need to deliver again ends here.
        h.pending_.erase(it);
        h.SaveFile();
        return;
      }
      Log::Warning("billing host: acknowledgement of no pending purchase: " + text);
    });
    return {};
  });

  // The registered class offers just "getInstance"; the game calls all other methods on the object
  // that it returns.
  auto cls = std::make_shared<HostObject>(kHostClass);
  cls->Define("getInstance", [weak](const HostArgs&) -> HostValue {
    auto h = weak.lock();
    if (!h) return {};
    h->Record("getInstance");
    return h->instance_;
  });
  bridge.RegisterClass(kHostClass, cls);
}

void DesktopBillingHost::Tick() {
  {
    std::lock_guard lock(mutex_);
    // Leaves early so that frames outside of a connection attempt post no work.
    if (state_ != CONNECTING) return;
  }
  const double now = Time::unscaledTime();
  worker_.Post([this, now] {
    bool connected = false;
    {
      std::lock_guard lock(mutex_);
      // Tested again on the service thread: several frames can queue this task before the first
      // one runs, and only one of them may complete the connection.
      if (state_ != CONNECTING || connectDue_ > now) return;
      if (fail_ == "connect") {
        // Back to the state from which connectGooglePlay can start a fresh attempt.
        state_ = DISCONNECTED;
        Log::Info("billing host: connection failed");
        return;
      }
      state_ = CONNECTED;
      connected = true;
    }
    if (connected) Connected();
  });
}

// Service thread: every purchase not acknowledged is delivered again.
void DesktopBillingHost::Connected() {
  std::vector<std::string> again;
  {
    std::lock_guard lock(mutex_);
    // Texts are copied and the lock dropped, because Send locks mutex_ through Record. Each goes
    // out exactly as first delivered, so the game can recognise an order it has already handled by
    // its orderId.
    for (const Pending& p : pending_) again.push_back(p.json);
  }
  Log::Info("billing host: connected; " + std::to_string(again.size()) + " purchase(s) to deliver again");
  for (const std::string& json : again) Send("Purchased", json);
}

// Service thread.
void DesktopBillingHost::StartPurchase(const std::string& json) {
  const std::vector<std::string> ids = ProductIds(json);
  std::vector<const BillingProduct*> products;
  {
    // The checks and the claim on asking_ share one lock, so no other request can slip in between
    // them. The first reason found wins and is only logged; the game gets no message about a
    // refusal.
    std::lock_guard lock(mutex_);
    std::string refusal;
    if (state_ != CONNECTED) refusal = "not connected";
    if (refusal.empty() && !asking_.empty()) refusal = "another purchase is under way";
    if (refusal.empty() && ids.empty()) refusal = "no products in " + json;
    if (refusal.empty() && fail_ == "decline") refusal = "declined by the store";
    // One bad identifier refuses the whole purchase. With "remove_all_ad" owned, asking for it
    // together with "dim_p1" buys neither, while "dim_p1" alone can be bought again and again.
    for (const std::string& id : ids) {
      if (!refusal.empty()) break;
      const BillingProduct* p = Product(id);
      if (!p)
        refusal = "no such product: " + id;
      else if (!p->consumable && owned_.count(id))
        refusal = "already owned: " + id;
      // An unknown product puts a null in the list, but its refusal returns before the list is
      // used.
      products.push_back(p);
    }
    if (!refusal.empty()) {
      Log::Warning("billing host: purchase refused (" + refusal + ")");
      return;
    }
    // A list that is not empty marks a purchase under way. It stays until the card is answered or
    // turns out to be gone.
    asking_ = ids;
  }
  std::vector<BillingCard::Line> lines;
  for (const BillingProduct* p : products) lines.push_back({p->name, p->price});
  std::weak_ptr<DesktopBillingHost> weak = weak_from_this();
  dispatcher_->Post([weak, lines] {
    auto h = weak.lock();
    if (!h) return;
    if (BillingCard* card = h->card()) {
      card->Open(lines);
    } else {
      std::lock_guard lock(h->mutex_);
      // With no card nobody could answer, and a list left in place would refuse every later
      // purchase.
      h->asking_.clear();
    }
  });
}

void DesktopBillingHost::CardAnswered(const std::string& answer) {
  worker_.Post([this, answer] {
    std::string json;
    {
      std::lock_guard lock(mutex_);
      // Taking the list ends the purchase whatever the answer, and a second answer finds it empty
      // and stops.
      std::vector<std::string> ids = std::move(asking_);
      asking_.clear();
      if (ids.empty()) return;
      if (answer == "cancel") {
        Log::Info("billing host: purchase cancelled");
        return;
      }
      // Every word other than "buy" and "cancel", such as "fail", counts as a store error. Like a
      // cancellation it is logged and sends nothing to the game.
      if (answer != "buy") {
        Log::Warning("billing host: purchase failed: the store reported an error");
        return;
      }
      Pending p;
      // With nextOrder_ at 3 the order is "SB.3" and 4 is what gets saved, so numbers continue
      // over restarts.
      p.orderId = "SB." + std::to_string(nextOrder_++);
      p.productIds = ids;
      nlohmann::ordered_json j;
      j["productIds"] = ids;
      j["orderId"] = p.orderId;
      // Kept in the pending entry as the key for the acknowledgement, and in a local because the
      // entry is moved away before the text is logged and sent.
      p.json = json = j.dump();
      // Products bought for good become owned at once, before any acknowledgement; consumables
      // never enter the set here, which keeps them open to another purchase.
      for (const std::string& id : ids)
        if (const BillingProduct* product = Product(id); product && !product->consumable) owned_.insert(id);
      pending_.push_back(std::move(p));
      // Saved before the game hears of it: if the process dies after this, the next connection
      // delivers the purchase again. The price is that one order may arrive more than once.
      SaveFile();
      Log::Info("billing host: bought " + json);
    }
    Send("Purchased", json);
  });
}

// Service thread.
void DesktopBillingHost::Send(const std::string& method, const std::string& text) {
  // Takes mutex_, so callers release it before they send.
  Record(method);
  messenger_.SendMessage(config_.callbackObject, method, text);
}

void DesktopBillingHost::Load() {
  if (config_.dataDir.empty()) return;
  const std::filesystem::path path = std::filesystem::path(config_.dataDir) / kFileName;
  std::ifstream in(path);
  // No file is the normal first start: nothing owned, nothing pending.
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  const auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (!j.is_object()) {
    // Kept for a look, never silently replaced.
    std::error_code ec;
    std::filesystem::rename(path, path.string() + ".unreadable", ec);
    Log::Error("billing host: " + path.string() + " is not readable; moved aside to " + path.string() + ".unreadable");
    return;
  }
  std::lock_guard lock(mutex_);
  for (const auto& id : j.value("owned", nlohmann::json::array()))
    if (id.is_string()) owned_.insert(id.get<std::string>());
  for (const auto& p : j.value("pending", nlohmann::json::array())) {
    // Without its text an entry could be neither delivered nor matched to an acknowledgement, so
    // it is dropped.
    if (!p.is_object() || !p.contains("json") || !p["json"].is_string()) continue;
    Pending pending;
    pending.orderId = p.value("orderId", "");
    pending.json = p["json"].get<std::string>();
    // SaveFile does not store the identifiers separately; they are recovered from the purchase
    // text.
    pending.productIds = ProductIds(pending.json);
    pending_.push_back(std::move(pending));
  }
  // A missing, zero or negative number starts the orders at 1.
  nextOrder_ = std::max(1, j.value("nextOrder", 1));
}

// Service thread, under mutex_: the whole state, to a temporary file renamed over the old one.
void DesktopBillingHost::SaveFile() {
  if (config_.dataDir.empty()) return;
  nlohmann::ordered_json j;
  j["owned"] = owned_;
  j["pending"] = nlohmann::json::array();
  for (const Pending& p : pending_) j["pending"].push_back({{"orderId", p.orderId}, {"json", p.json}});
  j["nextOrder"] = nextOrder_;
  const std::filesystem::path path = std::filesystem::path(config_.dataDir) / kFileName;
  // Written beside the real file, in the same folder, so that the rename stays within one file
  // system and replaces the old state in a single step.
  const std::string tmp = path.string() + ".tmp";
  {
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
      Log::Error("billing host: cannot write " + tmp);
      return;
    }
    const std::string text = j.dump(2) + "\n";
    const bool ok =
        std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    std::fclose(f);
    // After a failed write the previous file stays as it was; the change then lives only in memory
    // until a later save succeeds.
    if (!ok) {
      Log::Error("billing host: cannot write " + tmp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) Log::Error("billing host: cannot replace " + path.string() + ": " + ec.message());
}
