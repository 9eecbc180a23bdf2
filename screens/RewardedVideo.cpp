#include "screens/RewardedVideo.h"

#include "engine/core/Log.h"

void RewardedVideo::Show(const std::string& purpose, std::function<void()> onGranted) {
  Log::Info("rewarded video: " + purpose + " (granted at once)");
  if (onGranted) onGranted();
}
