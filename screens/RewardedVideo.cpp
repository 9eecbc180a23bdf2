/*
 * Decides whether a reward is granted at once, refused, or made to wait for a video. Show only
 * adds the stored ad-removal test in front of ShowAlways. The immediate answers run the callback
 * before the call returns, so a caller must have its own state ready first.
 */
#include "screens/RewardedVideo.h"

#include <memory>

#include "bridges/MyADManager.h"
#include "data/OwnedProducts.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

void RewardedVideo::Show(const std::string& purpose, std::function<void()> onGranted) {
  Show(purpose, std::move(onGranted), nullptr);
}

void RewardedVideo::Show(const std::string& purpose, std::function<void()> onGranted,
                         std::function<void()> onNotGranted) {
  if (OwnedProducts::RemoveAwardAd()) {
    if (onGranted) onGranted();
    return;
  }
  ShowAlways(purpose, std::move(onGranted), std::move(onNotGranted));
}

void RewardedVideo::ShowAlways(const std::string& purpose, std::function<void()> onGranted,
                               std::function<void()> onNotGranted) {
  if (Device::Current().isEditor()) {
    if (onGranted) onGranted();
    return;
  }
  MyADManager* ads = MyADManager::Instance();
  if (!ads || !ads->RewardADLoaded()) {
    if (ads)
      ads->LoadRewardAD();
    else
      Log::Warning("rewarded video: no ad front for " + purpose);
    if (onNotGranted) onNotGranted();
    return;
  }
  // Both callbacks hold the same flag: the reward callback only sets it, and the close callback
  // reads it, so a granted action starts after the video is gone, not over it.
  auto rewarded = std::make_shared<bool>(false);
  ads->ShowRewardAD(
      purpose, [rewarded] { *rewarded = true; }, [] {},
      [rewarded, onGranted = std::move(onGranted), onNotGranted = std::move(onNotGranted)] {
        if (*rewarded) {
          if (onGranted) onGranted();
        } else if (onNotGranted) {
          onNotGranted();
        }
      });
}
