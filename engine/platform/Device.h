#pragma once
// The device the game runs on: its identifier, network reachability, screen sleep, platform
// kind, window focus, quitting and the system browser. One per world (a service);
// Device::Current() gives the current world's, made with defaults on first use.
// Main thread only, except where noted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class World;

enum class PlatformKind { Android, Editor, Other };
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

// Parses "android", "editor" or "other"; anything else gives false.
bool ParsePlatformKind(const std::string& text, PlatformKind& out);
const char* PlatformKindName(PlatformKind platform);

class Device {
 public:
  // Opens `url` in the system browser; returns whether it could be started.
  using Launcher = std::function<bool(const std::string& url)>;

  // `dataDir` holds the identifier file ("device-id"); empty: no file, a fresh id per run.
  explicit Device(std::string dataDir = "");

  static Device& Current();

  // A stable identifier: 32 lower-case hex digits, made once and kept in "<dataDir>/device-id".
  const std::string& deviceUniqueIdentifier();

  // Desktop: reachable over the local network when any interface other than loopback is up.
  // SetReachability overrides that (tests, or a "no network" switch).
  NetworkReachability internetReachability() const;
  void SetReachability(NetworkReachability reachability);
  void ClearReachabilityOverride() { reachabilityOverridden_ = false; }

  // Whether the screen is kept awake while the game runs. The shell reads it every frame.
  bool screenNeverSleeps() const { return neverSleep_; }
  void SetScreenNeverSleeps(bool neverSleep) { neverSleep_ = neverSleep; }

  // Which platform's rules apply. The desktop game runs as Android by default.
  PlatformKind platform() const { return platform_; }
  void SetPlatform(PlatformKind platform) { platform_ = platform; }
  bool isEditor() const { return platform_ == PlatformKind::Editor; }

  // Window focus. The shell calls SetFocus on every change; listeners run at once, in adding
  // order, with the new state. Losing focus first saves the world's preference store.
  bool hasFocus() const { return focus_; }
  void SetFocus(bool focused);
  // `owner`: the listener is dropped once this token expires (Component::LifeToken()); an
  // empty token keeps it until removed.
  int AddFocusListener(std::function<void(bool focused)> listener, std::weak_ptr<void> owner = {});
  void RemoveFocusListener(int id);

  // Vibration: the standard one and a light impact. The desktop has no motor: each is logged
  // ("device: vibrate", "device: light impact") and told to the vibration listeners (a screen
  // shake, say), which get true for the standard vibration and false for a light impact.
  void Vibrate();
  void LightImpact();
  int AddVibrationListener(std::function<void(bool strong)> listener, std::weak_ptr<void> owner = {});
  void RemoveVibrationListener(int id);

  // Ends the game: saves the world's preference store and asks the frame loop to stop.
  void Quit();

  // Opens an absolute address (it must start with a scheme, like "https:") in the system
  // browser. The address goes to the launcher unchanged, as ONE argument; the default
  // launcher starts xdg-open directly (no shell). Returns false (and logs) when it could not.
  bool OpenURL(const std::string& url);
  void SetLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
  // The default launcher: posix_spawnp(program, {program, url}).
  static bool SpawnLauncher(const std::string& program, const std::string& url);

 private:
  struct Listener {
    int id;
    std::function<void(bool)> fn;
    std::weak_ptr<void> owner;
    bool owned;
  };
  std::string dataDir_;
  std::string id_;
  PlatformKind platform_ = PlatformKind::Android;
  bool reachabilityOverridden_ = false;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool neverSleep_ = false;
  bool focus_ = true;
  static void Notify(std::vector<Listener>& listeners, bool value);
  static int AddListener(std::vector<Listener>& listeners, int id, std::function<void(bool)> fn,
                         std::weak_ptr<void> owner);
  std::vector<Listener> listeners_;
  std::vector<Listener> vibrationListeners_;
  int nextListener_ = 1;
  Launcher launcher_;
};

// Attaches a Device keeping its identifier in `dataDir` (empty: resolved as the preference
// store's directory is) and with the given platform kind.
Device* InstallDevice(World& world, const std::string& dataDir, PlatformKind platform = PlatformKind::Android);
