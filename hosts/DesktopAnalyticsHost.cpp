#include "hosts/DesktopAnalyticsHost.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HostBridge.h"

namespace {

// The service's receipt time, as analytics services stamp events: UTC, milliseconds.
std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const int ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

std::shared_ptr<DesktopAnalyticsHost> DesktopAnalyticsHost::Install(World& world, const std::string& dataDir) {
  auto host = std::make_shared<DesktopAnalyticsHost>(dataDir);
  world.SetService<DesktopAnalyticsHost>(host);
  HostBridge* bridge = world.GetService<HostBridge>();
  if (!bridge) bridge = InstallHostBridge(world);
  auto cls = std::make_shared<HostObject>(kHostClass);
  std::weak_ptr<DesktopAnalyticsHost> weak = host;
  cls->Define("init", [weak](const HostArgs&) -> HostValue {
    if (auto h = weak.lock()) h->init_ = true;
    return {};
  });
  cls->Define("event", [weak](const HostArgs& args) -> HostValue {
    auto h = weak.lock();
    if (!h) return {};
    const std::string text = HostArg<std::string>(args, 0);
    const std::string time = UtcNow();
    h->worker_.Post([h = h.get(), text, time] {
      const auto in = nlohmann::ordered_json::parse(text, nullptr, false);
      if (!in.is_object() || !in.contains("eventName") || !in["eventName"].is_string()) {
        Log::Warning("analytics host: not an event: " + text);
        return;
      }
      nlohmann::ordered_json line;
      line["event"] = in["eventName"];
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
