/*
 * Turns an event into JSON, logs it and passes it to the host class if one is present outside the
 * editor.
 */
#include "bridges/MyEventManager.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"

namespace Velnor::MyEvent {

void MyEventManager::LogEvent(const std::string& eventName, const Params& parDic) {
  // dump() throws on invalid UTF-8; the catch drops that event and lets the caller go on.
  try {
    // ordered_json keeps insertion order, where plain json would sort the keys; a repeated key
    // keeps its last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parDic) params[key] = value;
    Log::Info("log event:" + eventName + ", par:" + params.dump());
    HostBridge& bridge = HostBridge::Current();
    if (Device::Current().isEditor() || !bridge.HasClass(kHostClass)) return;
    nlohmann::ordered_json event;
    event["eventName"] = eventName;
    event["params"] = params;
    bridge.CallStatic(kHostClass, "event", event.dump());
  } catch (const std::exception& e) {
    Log::Error(std::string("MyEventManager.LogEvent: ") + e.what());
  }
}

}  // namespace Velnor::MyEvent
