#pragma once
// The one way the screens ask for a rewarded video, following the ad front's contract:
//   - in the editor, or with the stored "RemoveAwardAd" set, `onGranted` runs at once;
//   - with no video ready (or no ad front), a load is requested and nothing is granted;
//   - otherwise the video is shown with `purpose` (the text analytics receive), and
//     `onGranted` runs when it is closed, once, only if it was watched to the end.
// `onNotGranted` (may be empty) runs instead when nothing is granted: nothing was ready, or
// the video was closed without being finished. A video that fails to show calls neither.
// Both callbacks run on the main thread; a caller whose object may be gone by then checks
// its own LifeToken. Main thread only.
#include <functional>
#include <string>

//
// ShowAlways is the other kind: always a video (in the editor granted at once), whatever
// "RemoveAwardAd" says; the coin shop's video and the lottery's spin are paid this way.
class RewardedVideo {
 public:
  static void Show(const std::string& purpose, std::function<void()> onGranted);
  static void Show(const std::string& purpose, std::function<void()> onGranted, std::function<void()> onNotGranted);
  static void ShowAlways(const std::string& purpose, std::function<void()> onGranted,
                         std::function<void()> onNotGranted = nullptr);
};
