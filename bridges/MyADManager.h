#pragma once
// The one entry point features use for advertisements: it forwards each request to the active
// rewarded-video, interstitial or banner slot (any of which may be the same object, or empty:
// an empty slot only logs "no rewardVideoAD", "no chapinAD" or "no bannerAD"), reports every
// rewarded-video request to analytics, and reloads what is missing one second after every
// scene load (except "Init") and after every closed rewarded video.
//
// The first MyADManager to wake becomes Instance() and survives scene loads with its slots; a
// later one (a duplicate in another scene) stays inert. Set the slot fields before the object
// wakes (build it inactive, set them, activate it). Main thread only.
//
// The caller contract for rewarded videos: if !RewardADLoaded(), call LoadRewardAD() and grant
// nothing; else ShowRewardAD(purpose, onReward, onSkip, onClose) where onReward notes the
// reward and onClose grants it if it was noted (RewardedVideo does exactly this).
#include <functional>
#include <string>

#include "engine/core/Component.h"

class MyADBase;

class MyADManager : public Component {
 public:
  using Callback = std::function<void()>;
  // The instance, or null while none has woken.
  static MyADManager* Instance();

  bool isDebugAD = false;  // the instance puts up the developers' ad test panel (ADTestPanel)
  MyADBase* rewardVideoAD_Android = nullptr;
  MyADBase* chaPinAD_Android = nullptr;
  MyADBase* bannerAD_Android = nullptr;
  MyADBase* rewardVideoAD_IOS = nullptr;
  MyADBase* chaPinAD_IOS = nullptr;
  MyADBase* bannerAD_IOS = nullptr;
  MyADBase* rewardVideoAD = nullptr;
  MyADBase* chaPinAD = nullptr;
  MyADBase* bannerAD = nullptr;
  float targetLoADSinglePer = 0;  // engine time at which the pending reload may run
  bool neeedLoadAD = false;

  void ShowRewardAD(const std::string& mudi, Callback onReward, Callback onSkip, Callback onClose);
  bool RewardADLoaded();
  void LoadRewardAD();
  bool FullScreenVideoADLoaded();
  void LoadFullScreenVideoAD();
  void ShowFullScreenVideoAD();
  void LoadBannerAD();
  void ShowBannerAD();
  void ClearBannerAD();
  // Schedules a reload one second from now (a later call moves it again).
  void NeedLoadAD();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void SceneLoaded(const std::string& scene);
  bool isInstance() const;
};
