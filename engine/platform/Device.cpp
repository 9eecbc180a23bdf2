/*
 * Gives the game its device identifier, network state, focus changes, vibration signals, quitting
 * and address opening through one Device held as a service of the world. The identifier is settled
 * on first request and then cached, coming from the data folder when a usable one is stored there.
 * Focus and vibration listeners sit in separate lists but share one id counter and one way of
 * being notified. Losing focus and quitting both save the preference store when the world has one.
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/World.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"

extern char** environ;

namespace {

// The identifier a stored line holds: 32 hex digits, in lower case, once a byte-order mark,
// white space around it (a trailing space, CRLF) and upper case are set aside, as an editor or
// a copy between machines may leave them. Empty when the line holds no identifier.
std::string StoredId(std::string line) {
  if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  const auto first = line.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  line = line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
  if (line.size() != 32) return {};
  for (char& c : line) {
    // The cast is needed because isxdigit is undefined for the negative values a plain char may
    // hold.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    c = char(std::tolower(static_cast<unsigned char>(c)));
  }
  return line;
}

std::string MakeId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; i += 8) {
    // Each 32-bit draw gives eight digits, lowest four bits first: 0x1234abcd is written as
    // "dcba4321".
    uint32_t v = rd();
    for (int j = 0; j < 8; ++j, v >>= 4) id += hex[v & 15];
  }
  return id;
}

void SaveStore() {
  if (World* w = World::CurrentOrNull())
    if (PreferenceStore* s = w->GetService<PreferenceStore>()) s->Save();
}

}  // namespace

// Matches the exact lower-case words and leaves `out` untouched on any other text, so a caller may
// preset a default.
bool ParsePlatformKind(const std::string& text, PlatformKind& out) {
  if (text == "android")
    out = PlatformKind::Android;
  else if (text == "editor")
    out = PlatformKind::Editor;
  else if (text == "other")
    out = PlatformKind::Other;
  else
    return false;
  return true;
}

const char* PlatformKindName(PlatformKind platform) {
  switch (platform) {
    case PlatformKind::Android:
      return "android";
    case PlatformKind::Editor:
      return "editor";
    case PlatformKind::Other:
      return "other";
  }
  return "other";
}

Device::Device(std::string dataDir) : dataDir_(std::move(dataDir)) {
  launcher_ = [](const std::string& url) { return SpawnLauncher("xdg-open", url); };
}

Device& Device::Current() {
  World& w = World::Current();
  if (Device* d = w.GetService<Device>()) return *d;
  w.SetService<Device>(std::make_shared<Device>());
  return *w.GetService<Device>();
}

const std::string& Device::deviceUniqueIdentifier() {
  if (!id_.empty()) return id_;
  // With no data folder the identifier lasts only as long as this Device.
  if (dataDir_.empty()) {
    id_ = MakeId();
    return id_;
  }
  const std::string path = dataDir_ + "/device-id";
  // A file above 4096 bytes reads as nullopt and is treated like a missing one, which leads to a
  // new identifier below.
  const std::optional<std::string> text = RegularFile::Read(path, 4096);
  const std::string stored = text ? text->substr(0, text->find('\n')) : std::string();
  if (!StoredId(stored).empty()) {
    id_ = StoredId(stored);
    return id_;
  }
  id_ = MakeId();
  // The line goes to a temporary file that is then renamed over the real one, so a run that ends
  // in mid-write leaves the earlier file in place and not half an identifier.
  const std::string temp = path + ".tmp";
  const std::string line = id_ + "\n";
  const int fd = RegularFile::Open(temp, O_WRONLY | O_CREAT | O_TRUNC);
  bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
  // close stands first in the condition so that the descriptor is released even after a failed
  // write; its own result counts because some file systems report write errors only there.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0)
    Log::Error("device: cannot keep the device identifier in " + path + "; it will change on the next run");
  return id_;
}

NetworkReachability Device::internetReachability() const {
  if (reachabilityOverridden_) return reachability_;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
    // An interface without an address has a null ifa_addr, so that is tested before the family is
    // read.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
    up = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Device::SetReachability(NetworkReachability reachability) {
  reachabilityOverridden_ = true;
  reachability_ = reachability;
}

void Device::SetFocus(bool focused) {
  if (focused == focus_) return;
  focus_ = focused;
  // The save comes before the listeners run, so it holds what was set up to this point.
  if (!focused) SaveStore();
  Notify(listeners_, focused);
}

// Listeners may add or remove listeners: walks the ids present at the start, skipping removed
// ones and dropping those whose owner is gone.
void Device::Notify(std::vector<Listener>& listeners, bool value) {
  // Ids are copied because a listener may change the vector and invalidate its iterators; one
  // added during the walk is first called at the next notification.
  std::vector<int> ids;
  for (const auto& l : listeners) ids.push_back(l.id);
  for (int id : ids) {
    auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
    if (it == listeners.end()) continue;
    if (it->owned && it->owner.expired()) {
      listeners.erase(it);
      continue;
    }
    // The function is copied since the listener may remove itself or add others, which would
    // destroy or move the stored one while it runs.
    auto fn = it->fn;
    fn(value);
  }
}

int Device::AddListener(std::vector<Listener>& listeners, int id, std::function<void(bool)> fn,
                        std::weak_ptr<void> owner) {
  const std::weak_ptr<void> empty;
  // Tells a token that was never given from one that has expired, which expired() alone cannot do.
  // An empty weak_ptr is equivalent in owner order only to other empty ones, so an omitted owner
  // gives false and the listener stays until removed, while an expired token gives true and is
  // dropped at the next Notify.
  const bool owned = owner.owner_before(empty) || empty.owner_before(owner);
  listeners.push_back({id, std::move(fn), std::move(owner), owned});
  return id;
}

int Device::AddFocusListener(std::function<void(bool)> listener, std::weak_ptr<void> owner) {
  return AddListener(listeners_, nextListener_++, std::move(listener), std::move(owner));
}

void Device::RemoveFocusListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Device::Vibrate() {
  Log::Info("device: vibrate");
  // The flag carries the strength to a shared list: true here, false from LightImpact.
  Notify(vibrationListeners_, true);
}

void Device::LightImpact() {
  Log::Info("device: light impact");
  Notify(vibrationListeners_, false);
}

int Device::AddVibrationListener(std::function<void(bool)> listener, std::weak_ptr<void> owner) {
  return AddListener(vibrationListeners_, nextListener_++, std::move(listener), std::move(owner));
}

void Device::RemoveVibrationListener(int id) {
  std::erase_if(vibrationListeners_, [id](const Listener& l) { return l.id == id; });
}

void Device::Quit() {
  Log::Info("device: quit requested");
  SaveStore();
  // This only sets a flag, so the call returns and the current frame goes on.
  if (World* w = World::CurrentOrNull()) w->RequestQuit();
}

bool Device::OpenURL(const std::string& url) {
  // An address must begin with a scheme ("https:", "mailto:"); this also keeps it from being
  // read as an option by the launcher.
  size_t colon = url.find(':');
  bool valid = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 0; valid && i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    valid = std::isalnum(c) || c == '+' || c == '-' || c == '.';
  }
  // Control characters are refused anywhere in the address; bytes from 0x80 up pass, thanks to the
  // unsigned cast.
  for (size_t i = 0; valid && i < url.size(); ++i) valid = static_cast<unsigned char>(url[i]) >= 0x20 && url[i] != 0x7f;
  if (!valid) {
    Log::Error("device: not an address to open: '" + url + "'");
    return false;
  }
  Log::Info("device: opening " + url);
  if (!launcher_ || !launcher_(url)) {
    Log::Error("device: could not open " + url + " in the browser");
    return false;
  }
  return true;
}

bool Device::SpawnLauncher(const std::string& program, const std::string& url) {
  // posix_spawnp wants writable strings, hence the copies. The address reaches the program as a
  // single argument, with no shell in between to split it.
  std::string prog = program, arg = url;
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  // Reap it without ever blocking the main thread.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means that the program started; its exit status is not reported.
  return true;
}

Device* InstallDevice(World& world, const std::string& dataDir, PlatformKind platform) {
  auto device = std::make_shared<Device>(ResolveDataDirectory(dataDir, {}));
  device->SetPlatform(platform);
  // Replaces a device the world already has, together with its listeners and cached identifier, so
  // this belongs before the first use of Device::Current(). The world keeps ownership of what is
  // returned.
  world.SetService<Device>(device);
  return device.get();
}
