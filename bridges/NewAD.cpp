/*
 * Carries slot requests to the host class as method names and turns the host's messages into the
 * base class's outcome steps. Init, Call and CallBool share one cached class handle per world.
 */
#include "bridges/NewAD.h"

#include "data/PerWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace {
// The host class handle, one per world (a world has its own bridge).
PerWorld<HostObjectRef> _adUtil{nullptr};

bool InEditor() { return Device::Current().isEditor(); }
}  // namespace

HostObjectRef NewAD::GetADUtil() {
  // A reference into the per-world store, so the lookup below fills the cache. While it stays
  // null, each call looks again and logs again.
  HostObjectRef& util = _adUtil.Ref();
  if (!util) {
    util = HostBridge::Current().FindClass(kHostClass);
    if (!util) Log::Error(std::string("NewAD: no host class ") + kHostClass);
  }
  return util;
}

void NewAD::Awake() {
  RegisterMessage("OnJiliComplete", [this](const std::string&) {
    Log::Info("OnJiliComplete");
    OnRewardAdVideoComplete();
  });
  RegisterMessage("OnJiliFail", [this](const std::string&) {
    Log::Info("OnJiliFail");
    OnRewardAdSkippedVideo();
  });
  RegisterMessage("OnJiliClose", [this](const std::string&) {
    Log::Info("OnJiliClose");
    OnRewardAdClosed();
  });
}

void NewAD::Init() {
  if (InEditor()) return;
  HostBridge& bridge = HostBridge::Current();
  if (HostObjectRef util = GetADUtil()) bridge.Call(util, "init", bridge.currentActivity());
}

void NewAD::Call(const char* method) {
  if (InEditor()) return;
  if (HostObjectRef util = GetADUtil()) HostBridge::Current().Call(util, method);
}

bool NewAD::CallBool(const char* method) {
  if (InEditor()) return false;
  // A missing class gives false, as the editor does, so the ad counts as not ready.
  HostObjectRef util = GetADUtil();
  return util && HostBridge::Current().Call<bool>(util, method);
}
