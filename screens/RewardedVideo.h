#pragma once
// The one way the screens ask for a rewarded video: `onGranted` runs once the player has
// earned the reward for `purpose` (the text the ad front logs). Until the ad front exists a
// video is granted at once, as in the editor; with the stored "RemoveAwardAd" set it always
// is. Main thread only.
#include <functional>
#include <string>

class RewardedVideo {
 public:
  static void Show(const std::string& purpose, std::function<void()> onGranted);
};
