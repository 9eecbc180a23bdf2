#pragma once
// The desktop's analytics service, registered with the host bridge under the analytics host
// class name with the static methods "init" (the activity) and "event" (one text:
// {"eventName": ..., "params": {...}}). Every event is appended as one JSON line,
//   {"event": "<name>", "params": {...}, "time": "<UTC date and time, milliseconds>"}
// to "analytics.jsonl" in the data folder by the service's own thread, so no frame waits on
// the disk; lines still queued when the game ends are written before it exits. A text that is
// not an event is logged and dropped.
#include <cstdio>
#include <memory>
#include <string>

#include "hosts/HostWorker.h"

class World;

class DesktopAnalyticsHost : public std::enable_shared_from_this<DesktopAnalyticsHost> {
 public:
  static constexpr const char* kHostClass = "com.velnor.myevent.MyEventManager";
  static constexpr const char* kFileName = "analytics.jsonl";

  // Main thread: registers the host class with the world's bridge and keeps the service as a
  // world service. `dataDir` empty: the events are counted and not written.
  static std::shared_ptr<DesktopAnalyticsHost> Install(World& world, const std::string& dataDir);
  static DesktopAnalyticsHost* Find(World& world);

  explicit DesktopAnalyticsHost(std::string dataDir);
  ~DesktopAnalyticsHost();

  std::string path() const;
  bool initialised() const;
  // Blocks until every event handed over so far is written (tests).
  void WaitIdle() { worker_.WaitIdle(); }

 private:
  void Write(const std::string& line);  // service thread

  std::string dataDir_;
  std::FILE* file_ = nullptr;  // service thread
  bool init_ = false;
  HostWorker worker_;  // last: its thread stops first
};
