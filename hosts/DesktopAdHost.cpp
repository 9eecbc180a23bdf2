/*
 * Plays the part of an ad network: it answers the game's calls through a class on the HostBridge
 * and sends results back as messages. Post queues work that Run carries out one task at a time on
 * the host's own thread, while Tick, called from a frame hook, settles loads whose delay is over.
 * Show passes a card to the overlay through the world's dispatcher, and the overlay answers
 * through VideoFinished and CardClosed. queueMutex_ guards the queue; stateMutex_ guards the
 * slots, showing_ and the call list.
 */
#include "hosts/DesktopAdHost.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Settings.h"
#include "hosts/AdOverlay.h"

namespace {

// A number setting in [lo, hi]; anything else is reported and gives the fallback.
double NumberSetting(const Settings& settings, const char* key, double lo, double hi, double fallback) {
  const std::string text = settings.GetString(key);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The range test is negated as a whole so that NaN, which fails both comparisons, is refused;
  // *end catches trailing text such as "5s".
  if (text.empty() || !end || *end != '\0' || !(v >= lo && v <= hi)) {
    Log::Warning(std::string("setting ") + key + ": '" + text + "' is not a number from " + std::to_string(lo) +
                 " to " + std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
  }
  return v;
}

}  // namespace

DesktopAdHostConfig DesktopAdHostConfig::FromSettings(const Settings& settings, bool headless) {
  DesktopAdHostConfig c;
  c.headless = headless;
  c.loadDelaySeconds = NumberSetting(settings, "ad_load_delay", 0, 600, c.loadDelaySeconds);
  c.fillRatePercent = int(NumberSetting(settings, "ad_fill_rate", 0, 100, c.fillRatePercent));
  c.videoSeconds = float(NumberSetting(settings, "ad_video_seconds", 0.5, 600, c.videoSeconds));
  const std::string script = settings.GetString("ad_video");
  if (script == "player" || script == "complete" || script == "skip" || script == "fail") {
    c.script = script;
  } else {
    Log::Warning("setting ad_video: '" + script + "' is none of player, complete, skip, fail; using player");
  }
  return c;
}

std::shared_ptr<DesktopAdHost> DesktopAdHost::Install(World& world, DesktopAdHostConfig config) {
  // A shared_ptr must own the host before Register runs, since Register calls weak_from_this; the
  // constructor would be too early for it.
  auto host = std::make_shared<DesktopAdHost>(world, std::move(config));
  world.SetService<DesktopAdHost>(host);
  HostBridge* bridge = world.GetService<HostBridge>();
  if (!bridge) bridge = InstallHostBridge(world);
  host->Register(*bridge);
  GameObject* root = AdOverlay::CreateObject();
  host->overlay_ = root->GetComponent<AdOverlay>();
  host->overlay_->host = host;
  host->overlayAlive_ = host->overlay_->LifeToken();
  std::weak_ptr<DesktopAdHost> weak = host;
  world.AddHook(FramePhase::Input, [weak] {
    if (auto h = weak.lock()) h->Tick();
  });
  return host;
}

DesktopAdHost* DesktopAdHost::Find(World& world) { return world.GetService<DesktopAdHost>(); }

// The thread starts during member initialisation, so whatever Run uses has to be declared before
// thread_ in the class: members are built in declaration order, not in the order of this list.
DesktopAdHost::DesktopAdHost(World& world, DesktopAdHostConfig config)
    : config_(std::move(config)),
      messenger_(world.dispatcherShared()),
      dispatcher_(world.dispatcherShared()),
      rng_(config_.seed),
      thread_([this] { Run(); }) {}

DesktopAdHost::~DesktopAdHost() {
  {
    std::lock_guard lock(queueMutex_);
    stop_ = true;
  }
  queueCv_.notify_all();
  // The join waits for a running task, which is why tasks can use a bare reference to the host.
  thread_.join();
}

AdOverlay* DesktopAdHost::overlay() const { return overlayAlive_.expired() ? nullptr : overlay_; }

void DesktopAdHost::Register(HostBridge& bridge) {
  auto cls = std::make_shared<HostObject>(kHostClass);
  std::weak_ptr<DesktopAdHost> weak = weak_from_this();
  // Every method answers its default once the host is gone.
  auto define = [&](const char* name, std::function<HostValue(DesktopAdHost&, const HostArgs&)> fn) {
    cls->Define(name, [weak, fn, name](const HostArgs& args) -> HostValue {
      auto h = weak.lock();
      if (!h) return {};
      // Record gives stateMutex_ back before fn runs, because some of these functions lock it
      // themselves.
      h->Record(name);
      return fn(*h, args);
    });
  };
  define("init", [](DesktopAdHost&, const HostArgs& args) -> HostValue {
    Log::Info("ad host: init, activity " + std::to_string(HostArg<HostActivity>(args, 0).id));
    return {};
  });
  define("loadJili", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    // The time is taken at the call, so the load delay counts from the request and not from when
    // the queue reaches it.
    const double now = Time::unscaledTime();
    h.Post([&h, now] { h.Load(h.jili_, now); });
    return {};
  });
  define("loadChapin", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    const double now = Time::unscaledTime();
    h.Post([&h, now] { h.Load(h.chapin_, now); });
    return {};
  });
  define("isJiliReady", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    std::lock_guard lock(h.stateMutex_);
    return h.jili_.state == LoadState::Ready;
  });
  define("isChapinReady", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    std::lock_guard lock(h.stateMutex_);
    return h.chapin_.state == LoadState::Ready;
  });
  define("showJili", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    h.Post([&h] { h.Show(h.jili_, AdKind::Rewarded); });
    return {};
  });
  define("showChapin", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    h.Post([&h] { h.Show(h.chapin_, AdKind::Interstitial); });
    return {};
  });
  define("showBanner", [](DesktopAdHost& h, const HostArgs&) -> HostValue {
    if (AdOverlay* o = h.overlay()) o->ShowBanner();
    return {};
  });
  bridge.RegisterClass(kHostClass, cls);
}

void DesktopAdHost::Record(const std::string& call) {
  std::lock_guard lock(stateMutex_);
  calls_.push_back(call);
}

std::vector<std::string> DesktopAdHost::calls() const {
  std::lock_guard lock(stateMutex_);
  return calls_;
}

void DesktopAdHost::ClearCalls() {
  std::lock_guard lock(stateMutex_);
  calls_.clear();
}

void DesktopAdHost::Post(std::function<void()> task) {
  {
    std::lock_guard lock(queueMutex_);
    tasks_.push_back(std::move(task));
  }
  queueCv_.notify_one();
}

void DesktopAdHost::WaitIdle() {
  std::unique_lock lock(queueMutex_);
  // busy_ covers a task already taken off the queue but still running. Calling this from a task
  // would wait for ever, and work that tasks gave the dispatcher may still be pending on return.
  idleCv_.wait(lock, [this] { return tasks_.empty() && !busy_; });
}

void DesktopAdHost::Run() {
  std::unique_lock lock(queueMutex_);
  for (;;) {
    queueCv_.wait(lock, [this] { return stop_ || !tasks_.empty(); });
    if (stop_) break;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (tasks_.empty()) idleCv_.notify_all();
  }
  tasks_.clear();
  busy_ = false;
  idleCv_.notify_all();
}

// Host thread.
void DesktopAdHost::Load(Slot& slot, double now) {
  std::lock_guard lock(stateMutex_);
  // A repeated request neither restarts the delay nor drops a ready ad; Empty and Failed slots
  // load anew.
  if (slot.state == LoadState::Loading || slot.state == LoadState::Ready) return;
  slot.state = LoadState::Loading;
  slot.due = now + config_.loadDelaySeconds;
}

void DesktopAdHost::Tick() {
  {
    std::lock_guard lock(stateMutex_);
    if (jili_.state != LoadState::Loading && chapin_.state != LoadState::Loading) return;
  }
  const double now = Time::unscaledTime();
  Post([this, now] {
    std::lock_guard lock(stateMutex_);
    for (Slot* slot : {&jili_, &chapin_}) {
      // A load asked for at 10 s with a 2 s delay is due at 12 and settles with the first tick at
      // or after that.
      if (slot->state != LoadState::Loading || slot->due > now) continue;
      // The draw is 0 to 99, so a rate of 0 never fills, 30 fills on 0 to 29, and 100 always fills
      // unless the script is "fail".
      const bool filled = config_.script != "fail" && int(rng_() % 100) < config_.fillRatePercent;
      slot->state = filled ? LoadState::Ready : LoadState::Failed;
      if (!filled) Log::Info(std::string("ad host: no fill for ") + (slot == &jili_ ? "a video" : "an interstitial"));
    }
  });
}

// Host thread.
void DesktopAdHost::Show(Slot& slot, AdKind kind) {
  bool open = false;
  {
    std::lock_guard lock(stateMutex_);
    // Taking the slot and setting showing_ under one lock keeps two show calls from both opening a
    // card. The slot then needs a new load.
    if (slot.state == LoadState::Ready && !showing_) {
      slot.state = LoadState::Empty;
      showing_ = open = true;
    }
  }
  if (!open) {
    if (kind == AdKind::Rewarded) {
      Log::Info("ad host: no video ready to show");
      Send("OnJiliFail");
    } else {
      Log::Info("ad host: no interstitial ready to show");
    }
    return;
  }
  std::weak_ptr<DesktopAdHost> weak = weak_from_this();
  dispatcher_->Post([weak, kind] {
    auto h = weak.lock();
    AdOverlay* o = h ? h->overlay() : nullptr;
    if (o) {
      o->Open(kind);
    } else if (h) {
      std::lock_guard lock(h->stateMutex_);
      // No card opens here, so no CardClosed will come to clear showing_, and later shows would be
      // refused.
      h->showing_ = false;
    }
  });
}

// Host thread.
void DesktopAdHost::Send(const std::string& method) {
  Record(method);
  messenger_.SendMessage(config_.callbackObject, method, "");
}

void DesktopAdHost::VideoFinished() {
  Post([this] { Send("OnJiliComplete"); });
}

void DesktopAdHost::CardClosed(AdKind kind, bool finished) {
  Post([this, kind, finished] {
    {
      std::lock_guard lock(stateMutex_);
      // Cleared before the messages go out, so a show the game asks for on hearing them is not
      // refused because of this card.
      showing_ = false;
    }
    if (kind != AdKind::Rewarded) return;
    // A skipped video sends OnJiliFail and then OnJiliClose; a finished one had its OnJiliComplete
    // queued earlier by VideoFinished and sends only OnJiliClose here.
    if (!finished) Send("OnJiliFail");
    Send("OnJiliClose");
  });
}
