#pragma once
// The ad slot that reaches the app's ad host class through the host bridge (JNI on a phone,
// the desktop ad host here). It can serve as the rewarded-video, interstitial and banner slot
// at once. The host answers a rewarded video by sending "OnJiliComplete", "OnJiliFail" and
// "OnJiliClose" (no text) to this slot's object, from any thread, through the message
// mechanism; each writes a log line naming itself and hands the outcome to the main thread.
// In the editor no host call is made.
#include "bridges/MyADBase.h"
#include "engine/platform/HostBridge.h"

class NewAD : public MyADBase {
 public:
  static constexpr const char* kHostClass = "com.velnor.stagead.ADUtil";

  // Host "init" with the app's activity.
  void Init() override;

  // The cached handle of the host class, looked up on first use (again while it is missing).
  static HostObjectRef GetADUtil();

 protected:
  void Awake() override;

  void _ShowFullScreenVideoAD() override { Call("showChapin"); }
  void _LoadFullScreenVideoAD() override { Call("loadChapin"); }
  bool _RewardADLoaded() override { return CallBool("isJiliReady"); }
  bool _FullScreenVideoADLoaded() override { return CallBool("isChapinReady"); }
  void _LoadRewardAD() override { Call("loadJili"); }
  void _ShowRewardAD() override { Call("showJili"); }
  void _LoadBannerAD() override { Call("showBanner"); }
  void _ShowBannerAD() override { Call("showBanner"); }
  // Banners are never hidden and there are no native ads.
  void _ClearBannerAD() override {}
  void _LoadNativeAd() override {}
  void _ShowNativeAD() override {}

 private:
  static void Call(const char* method);
  static bool CallBool(const char* method);
};
