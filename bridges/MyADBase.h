#pragma once
// The base of every ad slot (rewarded video, interstitial, banner). Callers use the public,
// non-virtual operations; a slot implements the protected virtual ones with the leading
// underscore. Interstitials and banners are skipped while the remove-all-ads product is owned;
// rewarded videos never are (the features decide about "RemoveAwardAd").
//
// The three rewarded-video callbacks are stored by ShowRewardAD, replacing earlier ones. A
// slot reports the outcome of the video from any thread through OnRewardAdVideoComplete,
// OnRewardAdSkippedVideo and OnRewardAdClosed: each hands a step to the main-thread dispatcher
// and returns; the step takes its callback out of the field and runs it, so each stored
// callback runs at most once, and a step that arrives after the slot is gone does nothing.
// Everything else runs on the main thread.
#include <functional>
#include <memory>

#include "engine/core/Component.h"

class MainThreadDispatcher;

class MyADBase : public Component {
 public:
  using Callback = std::function<void()>;
  MyADBase();  // main thread, in the current world

  Callback onFinishRewardAd;  // the current video was watched to the end
  Callback onCloseRewardAd;   // the current video was closed
  Callback onSkipRewardAd;    // the current video failed or was skipped

  // Starts the slot (once, by MyADManager at start-up).
  virtual void Init() = 0;

  void ShowRewardAD(Callback onReward, Callback onSkip, Callback onClose);
  void LoadRewardAD() { _LoadRewardAD(); }
  bool RewardADLoaded() { return _RewardADLoaded(); }
  void ShowFullScreenVideoAD();
  void LoadFullScreenVideoAD();
  bool FullScreenVideoADLoaded() { return _FullScreenVideoADLoaded(); }
  void LoadBannerAD();
  void ShowBannerAD();
  void ClearBannerAD() { _ClearBannerAD(); }
  void LoadNativeAd() { _LoadNativeAd(); }
  void ShowNativeAD() { _ShowNativeAD(); }

 protected:
  static bool IsRemoveAD();

  // Any thread: post the matching step to the main thread.
  void OnRewardAdVideoComplete();
  void OnRewardAdSkippedVideo();
  void OnRewardAdClosed();

  virtual void _ShowFullScreenVideoAD() = 0;
  virtual void _LoadFullScreenVideoAD() = 0;
  virtual bool _RewardADLoaded() = 0;
  virtual bool _FullScreenVideoADLoaded() = 0;
  virtual void _LoadRewardAD() = 0;
  virtual void _ShowRewardAD() = 0;
  virtual void _LoadBannerAD() = 0;
  virtual void _ShowBannerAD() = 0;
  virtual void _ClearBannerAD() = 0;
  virtual void _LoadNativeAd() = 0;
  virtual void _ShowNativeAD() = 0;

 private:
  // Posts the step that runs (and clears) `field` after logging `what`.
  void PostStep(const char* what, Callback MyADBase::*field);

  std::shared_ptr<MainThreadDispatcher> dispatcher_;
};
