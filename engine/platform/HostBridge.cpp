/*
 * Looks up host methods by class and method name, runs them, and turns failures into log lines or
 * a HostError. The templated calls in the header gather arguments and go through Invoke, whose
 * result Convert then unpacks; a monostate result becomes the caller's default value. Traffic from
 * host to game takes the other route, through HostMessenger and the dispatcher.
 */
#include "engine/platform/HostBridge.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/World.h"

// The pointer refers into methods_, so it is good only while this object and that entry exist.
const HostObject::Method* HostObject::Find(const std::string& method) const {
  auto it = methods_.find(method);
  return it == methods_.end() ? nullptr : &it->second;
}

void HostMessenger::SendMessage(const std::string& objectName, const std::string& method,
                                const std::string& text) const {
  // The strings are captured by value because the caller may have returned before delivery. The
  // world is looked up at delivery, not at posting.
  dispatcher_->Post([objectName, method, text] { World::Current().SendMessage(objectName, method, text); });
}

HostBridge::HostBridge(std::shared_ptr<MainThreadDispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}

HostBridge& HostBridge::Current() {
  World& w = World::Current();
  if (HostBridge* b = w.GetService<HostBridge>()) return *b;
  return *InstallHostBridge(w);
}

void HostBridge::RegisterClass(const std::string& className, HostObjectRef hostClass) {
  classes_[className] = std::move(hostClass);
}

void HostBridge::UnregisterClass(const std::string& className) { classes_.erase(className); }

HostObjectRef HostBridge::FindClass(const std::string& className) const {
  auto it = classes_.find(className);
  return it == classes_.end() ? nullptr : it->second;
}

HostObjectRef HostBridge::FindClassLogged(const std::string& className) const {
  HostObjectRef c = FindClass(className);
  if (!c) Log::Error("host bridge: no host class " + className);
  return c;
}

HostValue HostBridge::Invoke(const HostObjectRef& target, const std::string& who, const std::string& method,
                             const HostArgs& args, bool rethrow) {
  // Silent here: for CallStatic, FindClassLogged has already reported the missing class.
  if (!target) return {};
  const HostObject::Method* fn = target->Find(method);
  if (!fn) {
    Log::Error("host bridge: no method " + method + " in " + who);
    return {};
  }
  try {
    return (*fn)(args);
  } catch (const std::exception& e) {
    // Whatever the host threw, callers of CallThrowing need to catch only HostError.
    if (rethrow) throw HostError(e.what());
    Log::Error("host bridge: " + who + "." + method + " failed: " + e.what());
  } catch (...) {
    if (rethrow) throw HostError("unknown failure");
    Log::Error("host bridge: " + who + "." + method + " failed");
  }
  return {};
}

void HostBridge::WrongType(const std::string& call, const char* expected) {
  Log::Error("host bridge: " + call + " answered another type than " + expected);
}

HostBridge* InstallHostBridge(World& world) {
  auto bridge = std::make_shared<HostBridge>(world.dispatcherShared());
  world.SetService<HostBridge>(bridge);
  return bridge.get();
}
