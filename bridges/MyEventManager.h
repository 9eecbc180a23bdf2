#pragma once
// Hands analytics events to the app's analytics host class ("com.velnor.myevent.MyEventManager",
// host call "event" with {"eventName": ..., "params": {...}}). Until a host for it is installed
// every event is written to the log as "log event:<name>, par:<params as JSON>" and goes no
// further; the log line is written in every case, so the events of a run can be read back.
// Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace Velnor::MyEvent {

class MyEventManager {
 public:
  static constexpr const char* kHostClass = "com.velnor.myevent.MyEventManager";
  // Parameters in the order they are sent.
  using Params = std::vector<std::pair<std::string, std::string>>;

  static void LogEvent(const std::string& eventName, const Params& parDic);
};

}  // namespace Velnor::MyEvent
