/*
 * Writes each event to the log and, once Init has found the host class, forwards it as one JSON
 * string. Both methods catch standard exceptions, so a failed event does not disturb the game.
 */
#include "bridges/MyEventManager.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "data/PerWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace Velnor::MyEvent {

namespace {
PerWorld<HostObjectRef> gClass{nullptr};
}

HostObjectRef MyEventManager::eventManagerClass() { return gClass.Ref(); }

void MyEventManager::Init() {
  if (Device::Current().isEditor() || gClass.Ref()) return;
  try {
    HostBridge& bridge = HostBridge::Current();
    HostObjectRef cls = bridge.FindClass(kHostClass);
    if (!cls) throw std::runtime_error(std::string("no host class ") + kHostClass);
    // Stored before "init" is called: if that call throws, the class stays kept, events still go
    // out, and a later Init returns at once.
    gClass.Ref() = cls;
    bridge.CallThrowing(cls, "init", bridge.currentActivity());
  } catch (const std::exception& e) {
    Log::Error(std::string("MyEventManager.Init: ") + e.what());
  }
}

void MyEventManager::LogEvent(const std::string& eventName, const Params& parDic) {
  try {
    // The ordered variant keeps insertion order, where plain json would sort the keys. A repeated
    // key keeps its first position and takes the last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parDic) params[key] = value;
    Log::Info("log event:" + eventName + ", par:" + params.dump());
    HostObjectRef cls = gClass.Ref();
    if (Device::Current().isEditor() || !cls) return;
    nlohmann::ordered_json event;
    event["eventName"] = eventName;
    event["params"] = params;
    HostBridge::Current().CallThrowing(cls, "event", event.dump());
  } catch (const std::exception& e) {
    Log::Error(std::string("MyEventManager.LogEvent: ") + e.what());
  }
}

}  // namespace Velnor::MyEvent
