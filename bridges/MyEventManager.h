#pragma once
// Hands analytics events to the app's analytics host class ("com.velnor.myevent.MyEventManager",
// static host call "event" with {"eventName": ..., "params": {...}}, the parameters in the
// order given). Every event is also written to the log as
// "log event:<name>, par:<params as JSON>", so the events of a run can be read back; in the
// editor, and until Init has found the host class, it goes no further. A host failure is
// logged as an error and the event is lost. Main thread only.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/HostBridge.h"

namespace Velnor::MyEvent {

class MyEventManager {
 public:
  static constexpr const char* kHostClass = "com.velnor.myevent.MyEventManager";
  // Parameters in the order they are sent.
  using Params = std::vector<std::pair<std::string, std::string>>;

  // Finds the host class (kept for every later event) and calls its "init" with the app's
  // activity; does nothing in the editor or once the class is kept. A failure is logged.
  static void Init();
  // The current world's host class handle; null until Init found it.
  static HostObjectRef eventManagerClass();

  static void LogEvent(const std::string& eventName, const Params& parDic);
};

}  // namespace Velnor::MyEvent
