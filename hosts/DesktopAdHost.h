#pragma once
// The desktop's ad network, registered with the host bridge under the ad host class name, so
// the game's ad slot talks to it exactly as it would to the phone's. It answers "init",
// "loadJili", "isJiliReady", "showJili", "loadChapin", "isChapinReady", "showChapin" and
// "showBanner":
//   - a load becomes ready `loadDelaySeconds` of game time after it was asked for, or fails
//     (no fill) with the chance 100 - `fillRatePercent`; a failed load may be asked again;
//   - a shown video or interstitial is the AdOverlay card over the paused game; a shown
//     rewarded video sends "OnJiliComplete" when its countdown ends and "OnJiliClose" when it
//     is closed, a skipped one "OnJiliFail" then "OnJiliClose"; "showJili" with nothing ready
//     sends "OnJiliFail"; an interstitial sends nothing;
//   - "showBanner" shows the banner strip (again: nothing changes).
// Loads are decided and callbacks sent on the host's own thread, which reaches the game only
// through the host messenger (SendMessage on the slot's object via the dispatcher) and the
// dispatcher. `script` plays the viewer in runs nobody watches: "complete" watches every video
// to its end, "skip" skips each after a second, "fail" makes every load fail; "player" (the
// default) leaves it to the player, and behaves as "complete" in a headless run.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HostBridge.h"

class AdOverlay;
class Settings;
class World;

struct DesktopAdHostConfig {
  double loadDelaySeconds = 2.0;
  int fillRatePercent = 100;
  float videoSeconds = 5.0f;
  std::string script = "player";  // player, complete, skip, fail
  bool headless = false;
  std::string callbackObject = "NewAD";  // the ad slot's object
  uint32_t seed = 12;

  // From the settings "ad_load_delay", "ad_fill_rate", "ad_video_seconds" and "ad_video"; a
  // value out of range is reported and replaced by its default.
  static DesktopAdHostConfig FromSettings(const Settings& settings, bool headless);
};

enum class AdKind { Rewarded, Interstitial };

class DesktopAdHost : public std::enable_shared_from_this<DesktopAdHost> {
 public:
  static constexpr const char* kHostClass = "com.velnor.stagead.ADUtil";

  // Main thread: starts the host thread, registers the host class with the world's bridge,
  // makes the overlay's object (it survives scene loads) and keeps the host as a world
  // service until the world ends.
  static std::shared_ptr<DesktopAdHost> Install(World& world, DesktopAdHostConfig config);
  static DesktopAdHost* Find(World& world);

  explicit DesktopAdHost(World& world, DesktopAdHostConfig config);
  ~DesktopAdHost();
  DesktopAdHost(const DesktopAdHost&) = delete;
  DesktopAdHost& operator=(const DesktopAdHost&) = delete;

  const DesktopAdHostConfig& config() const { return config_; }
  AdOverlay* overlay() const;

  // Every call the game made and every callback sent, in order: "loadJili", "showJili",
  // "OnJiliComplete", ... Any thread.
  std::vector<std::string> calls() const;
  void ClearCalls();
  // Blocks until the host thread has done everything asked of it so far (tests step frames
  // with it; the game never waits on the host).
  void WaitIdle();

  // Main thread, from the overlay: the countdown of a rewarded video ended; the card was
  // closed (`finished`: after its countdown).
  void VideoFinished();
  void CardClosed(AdKind kind, bool finished);

 private:
  enum class LoadState { Empty, Loading, Ready, Failed };
  struct Slot {
    LoadState state = LoadState::Empty;
    double due = 0;
  };

  void Register(HostBridge& bridge);
  void Post(std::function<void()> task);  // to the host thread
  void Run();
  void Record(const std::string& call);
  void Load(Slot& slot, double now);
  void Show(Slot& slot, AdKind kind);
  // Main thread, once per frame: lets due loads finish on the host thread.
  void Tick();
  void Send(const std::string& method);  // host thread

  DesktopAdHostConfig config_;
  HostMessenger messenger_;
  std::shared_ptr<MainThreadDispatcher> dispatcher_;
  std::weak_ptr<void> overlayAlive_;
  AdOverlay* overlay_ = nullptr;

  mutable std::mutex stateMutex_;  // slots, showing_, calls_
  Slot jili_, chapin_;
  bool showing_ = false;
  std::vector<std::string> calls_;
  std::mt19937 rng_;  // host thread only

  std::mutex queueMutex_;
  std::condition_variable queueCv_, idleCv_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
