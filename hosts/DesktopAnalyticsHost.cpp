/*
 * Turns each analytics call from the game into one line of JSON at the end of a log file. The
 * bridge's "event" method only stamps the time and queues the text; parsing, checking and writing
 * happen on the worker's thread, which alone touches the file handle. The file is opened by the
 * first event that needs it.
 */
#include "hosts/DesktopAnalyticsHost.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/UtcTime.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"

std::shared_ptr<DesktopAnalyticsHost> DesktopAnalyticsHost::Install(World& world, const std::string& dataDir) {
  auto host = std::make_shared<DesktopAnalyticsHost>(dataDir);
  world.SetService<DesktopAnalyticsHost>(host);
  HostBridge* bridge = world.GetService<HostBridge>();
  if (!bridge) bridge = InstallHostBridge(world);
  auto cls = std::make_shared<HostObject>(kHostClass);
  // The bridge keeps these functions, so they hold the service weakly; a call after its end
  // returns an empty value.
  std::weak_ptr<DesktopAnalyticsHost> weak = host;
  cls->Define("init", [weak](const HostArgs&) -> HostValue {
    if (auto h = weak.lock()) h->init_ = true;
    return {};
  });
  cls->Define("event", [weak](const HostArgs& args) -> HostValue {
    auto h = weak.lock();
    if (!h) return {};
    const std::string text = HostArg<std::string>(args, 0);
    // Taken at the call, not in the queued task, so a busy worker does not shift the event's time.
    const std::string time = UtcTimestamp();
    h->worker_.Post([h = h.get(), text, time] {
      // Parsing with exceptions off yields a discarded value for bad text, which is not an object
      // and so falls into the warning below.
      const auto in = nlohmann::ordered_json::parse(text, nullptr, false);
      if (!in.is_object() || !in.contains("eventName") || !in["eventName"].is_string()) {
        Log::Warning("analytics host: not an event: " + text);
        return;
      }
      nlohmann::ordered_json line;
      line["event"] = in["eventName"];
      // Missing params, or params that are not an object, become {}, so every line has the same
      // three keys in the same order.
      line["params"] =
          in.contains("params") && in["params"].is_object() ? in["params"] : nlohmann::ordered_json::object();
      line["time"] = time;
      h->Write(line.dump());
    });
    return {};
  });
  bridge->RegisterClass(kHostClass, cls);
  return host;
}

DesktopAnalyticsHost* DesktopAnalyticsHost::Find(World& world) { return world.GetService<DesktopAnalyticsHost>(); }

DesktopAnalyticsHost::DesktopAnalyticsHost(std::string dataDir) : dataDir_(std::move(dataDir)) {}

DesktopAnalyticsHost::~DesktopAnalyticsHost() {
  // Queued behind the events already posted, so the file is closed after their lines and on the
  // thread that uses it.
  worker_.Post([this] {
    if (file_) std::fclose(file_);
    file_ = nullptr;
  });
}

bool DesktopAnalyticsHost::initialised() const { return init_; }

std::string DesktopAnalyticsHost::path() const {
  return dataDir_.empty() ? std::string() : (std::filesystem::path(dataDir_) / kFileName).string();
}

void DesktopAnalyticsHost::Write(const std::string& line) {
  if (dataDir_.empty()) return;
  // A failed open leaves the handle null, so that event is lost but the next one tries again.
  // Append mode keeps the lines of earlier runs.
  if (!file_) {
    file_ = std::fopen(path().c_str(), "ab");
    if (!file_) {
      Log::Error("analytics host: cannot open " + path());
      return;
    }
  }
  // One line per event, handed to the system at once: a crash loses at most the line being written.
  if (std::fputs((line + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0)
    Log::Error("analytics host: cannot write " + path());
}
