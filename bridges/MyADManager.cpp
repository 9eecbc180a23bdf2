/*
 * Picks the active slots when the first manager wakes, forwards requests to them and keeps ads
 * loaded. Scene loads and closed rewarded videos only set a flag and a deadline through
 * NeedLoadAD; Update does the actual loading once the deadline has passed. A duplicate manager
 * leaves Awake at once, and the isInstance() check in Update keeps it idle.
 */
#include "bridges/MyADManager.h"

#include <algorithm>
#include <vector>

#include "bridges/ADTestPanel.h"
#include "bridges/MyADBase.h"
#include "bridges/MyEventBusiness.h"
#include "data/PrefKeys.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"

MyADManager* MyADManager::Instance() { return FindSingleton<MyADManager>(); }

bool MyADManager::isInstance() const { return Instance() == this; }

void MyADManager::Awake() {
  if (Instance()) return;  // a duplicate stays inert
  RegisterSingleton<MyADManager>(this);
  GameObject::DontDestroyOnLoad(gameObject());
  // Phones and the desktop both run the Android slot set.
  rewardVideoAD = rewardVideoAD_Android;
  chaPinAD = chaPinAD_Android;
  bannerAD = bannerAD_Android;
  std::vector<MyADBase*> slots;
  // One object may fill several fields, so repeats are dropped: a single object in all three is
  // initialised once, not three times.
  for (MyADBase* slot : {rewardVideoAD, chaPinAD, bannerAD})
    if (slot && std::find(slots.begin(), slots.end(), slot) == slots.end()) slots.push_back(slot);
  for (MyADBase* slot : slots) {
    slot->Init();
    GameObject::DontDestroyOnLoad(slot->gameObject());
    SceneManager::AddSceneLoaded([this](const std::string& scene) { SceneLoaded(scene); }, LifeToken());
  }
  if (isDebugAD && !GameObject::Find("ADTest")) ADTestPanel::CreateObject();
}

void MyADManager::SceneLoaded(const std::string& scene) {
  if (scene == "Init") return;
  NeedLoadAD();
}

void MyADManager::NeedLoadAD() {
  neeedLoadAD = true;
  // A call at 12.0 sets 13.0; another at 12.4 moves it to 13.4, so a burst gives one reload.
  targetLoADSinglePer = Time::time() + 1.0f;
}

void MyADManager::Update() {
  if (Device::Current().isEditor() || !isInstance() || !neeedLoadAD) return;
  if (!(Time::time() > targetLoADSinglePer)) return;
  // Cleared before the loads, so a NeedLoadAD made during them stays pending.
  neeedLoadAD = false;
  if (!RewardADLoaded()) LoadRewardAD();
  // The interstitial purchase is checked here because the base class only checks IsRemoveAD().
  if (!FullScreenVideoADLoaded() && PrefKeys::RemoveInterAd.Get() == 0) LoadFullScreenVideoAD();
  LoadBannerAD();
  ShowBannerAD();
}

void MyADManager::ShowRewardAD(const std::string& mudi, Callback onReward, Callback onSkip, Callback onClose) {
  Velnor::MyEvent::MyEventBusiness::ad_reward(mudi);
  // With an empty slot none of the callbacks run. RewardADLoaded() returns false in that case, so
  // callers that ask first do not get here.
  if (!rewardVideoAD) {
    Log::Warning("no rewardVideoAD");
    return;
  }
  // The caller's onClose runs even if this manager is gone. The token is tested after it, because
  // onClose itself may destroy the manager.
  Callback close = [onClose = std::move(onClose), alive = LifeToken(), this] {
    if (onClose) onClose();
    if (!alive.expired()) NeedLoadAD();
  };
  rewardVideoAD->ShowRewardAD(std::move(onReward), std::move(onSkip), std::move(close));
}

bool MyADManager::RewardADLoaded() {
  if (!rewardVideoAD) {
    Log::Warning("no rewardVideoAD");
    return false;
  }
  return rewardVideoAD->RewardADLoaded();
}

void MyADManager::LoadRewardAD() {
  if (!rewardVideoAD) {
    Log::Warning("no rewardVideoAD");
    return;
  }
  rewardVideoAD->LoadRewardAD();
}

bool MyADManager::FullScreenVideoADLoaded() {
  if (!chaPinAD) {
    Log::Warning("no chapinAD");
    return false;
  }
  return chaPinAD->FullScreenVideoADLoaded();
}

void MyADManager::LoadFullScreenVideoAD() {
  if (!chaPinAD) {
    Log::Warning("no chapinAD");
    return;
  }
  chaPinAD->LoadFullScreenVideoAD();
}

// Neither readiness nor RemoveInterAd is checked here; GameOverAdCounter checks the purchase
// before it calls.
void MyADManager::ShowFullScreenVideoAD() {
  if (!chaPinAD) {
    Log::Warning("no chapinAD");
    return;
  }
  chaPinAD->ShowFullScreenVideoAD();
}

void MyADManager::LoadBannerAD() {
  if (!bannerAD) {
    Log::Warning("no bannerAD");
    return;
  }
  bannerAD->LoadBannerAD();
}

void MyADManager::ShowBannerAD() {
  if (!bannerAD) {
    Log::Warning("no bannerAD");
    return;
  }
  bannerAD->ShowBannerAD();
}

void MyADManager::ClearBannerAD() {
  if (!bannerAD) {
    Log::Warning("no bannerAD");
    return;
  }
  bannerAD->ClearBannerAD();
}
