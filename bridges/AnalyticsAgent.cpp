/*
 * Prepares the preference store and connects the game's hooks to the analytics events when the
 * agent wakes. Awake runs FirstStartCheck before FillHooks and MyEventManager::Init, and
 * FirstStartCheck relies on HoldsProgress to choose between wiping and keeping the store. Once
 * filled, the hooks forward their arguments to MyEventBusiness, except agent_event, which ends in
 * AgentEvent.
 */
#include "bridges/AnalyticsAgent.h"

#include "bridges/MyEventBusiness.h"
#include "bridges/MyEventManager.h"
#include "bridges/ProductID.h"
#include "bridges/Util.h"
#include "data/AnalyticsHooks.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PerWorld.h"
#include "data/PrefKeys.h"
#include "data/SavedDataHooks.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"

namespace {
PerWorld<AnalyticsAgent*> gInst{nullptr};
}

AnalyticsAgent* AnalyticsAgent::Inst() { return gInst.Ref(); }

void AnalyticsAgent::Awake() {
  gInst = this;
  GameObject::DontDestroyOnLoad(gameObject());
  Log::Info("version:" + Util::AppVersion());
  // A wipe deletes every key, so it comes before MyEventManager starts; anything stored by then
  // would be lost with the rest.
  FirstStartCheck();
  FillHooks();
  Velnor::MyEvent::MyEventManager::Init();
}

bool AnalyticsAgent::HoldsProgress() {
  using namespace PrefKeys;
  // Presence counts, not value: a stored 0 is progress too. A new kind of progress needs its key
  // here, or a store holding nothing else would be wiped.
  if (CoinNum.Has() || MaxCanTryLevel.Has() || USER_NAME.Has() || ICON_INDEX.Has() || NowMusicID.Has() ||
      isFirstPlayed.Has() || UnlockAllSongs.Has() || RemoveAwardAd.Has() || RemoveInterAd.Has() ||
      goldSwordGift.Has() || isFirstLiBao.Has() || TestEnergy.Has() || wuxianleft.Has() || IAPGranted.Has() ||
      ad_gameOverCount.Has())
    return true;
  for (int p = 0; p < kProductCount; ++p)
    if (IAPOwn(ProductName(ProductID(p))).Has()) return true;
  // The song table's length, without reading the table (the check runs before it is loaded).
  const int songs = 152;
  // Songs count from 1, and a longer table needs a higher limit. An empty store costs 152 * 11 =
  // 1672 lookups; the first key found ends the search.
  for (int n = 1; n <= songs; ++n) {
    if (NowStarNum.At(n).Has() || Unlocked.At(n).Has() || pass.At(n).Has() || LevelFirstIn.At(n, "easy").Has() ||
        LevelFirstIn.At(n, "hard").Has())
      return true;
    for (const char* d : {"d1", "d2"})
      if (NowLevelScore.At(n, d).Has() || NowLevelScoreWJ.At(n, d).Has() || NowGrade.At(n, d).Has()) return true;
  }
  return false;
}

bool AnalyticsAgent::FirstStartCheck() {
  if (PrefKeys::isZhengShiBan.Has()) return false;
  bool wiped = false;
  if (HoldsProgress()) {
    Log::Info("first start of this build over a player's progress: the store is kept");
  } else {
    // Read before DeleteAll, which removes the stored consent, and written back only after the
    // caches are dropped.
    const bool agreed = UserData::IsAgreePrivacy();
    PlayerPrefs::DeleteAll();
    UserData::ClearCache();
    LevelData::ClearCache();
    if (agreed) UserData::IsAgreePrivacy(true);
    Log::Info("first start: the store is cleared");
    wiped = true;
  }
  // Written after the wipe, which would delete it. Both branches reach this line, so later starts
  // return at the top.
  PrefKeys::isZhengShiBan.Set(1);
  return wiped;
}

namespace {
// Sets a hook that nobody has set yet (a hook set before the start, by a test, is kept).
template <class Fn, class Value>
void Fill(Fn& hook, Value value) {
  if (!hook) hook = std::move(value);
}
}  // namespace

void AnalyticsAgent::FillHooks() {
  using namespace Velnor::MyEvent;
  SavedDataHooks& hooks = SavedDataHooks::Current();
  // These lambdas capture nothing, so the hooks don't depend on the agent object staying alive.
  Fill(hooks.gem_gain, [](int32_t amount, gain_source source) { MyEventBusiness::gem_gain(amount, source); });
  Fill(hooks.gem_spend, [](int32_t amount, spend_source source) { MyEventBusiness::gem_spend(amount, source); });
  AnalyticsHooks& events = AnalyticsHooks::Current();
  Fill(events.level_start, [] { MyEventBusiness::level_start(); });
  Fill(events.level_fail, [](int stars, int song, song_mode mode, int times) {
    MyEventBusiness::level_fail(stars, song, mode, times);
  });
  Fill(events.level_complete, [] { MyEventBusiness::level_complete(); });
  Fill(events.unlimited_mode,
       [](int stars, int song, float speed) { MyEventBusiness::unlimited_mode(stars, song, speed); });
  Fill(events.game_over, [](float progress, float speed) { MyEventBusiness::game_over(progress, speed); });
  Fill(events.touch_signin, [] { MyEventBusiness::touch_signin(); });
  Fill(events.touch_turntable, [] { MyEventBusiness::touch_turntable(); });
  Fill(events.purchase, [](const std::string& product) { MyEventBusiness::purchase(product); });
  Fill(events.agent_event, [](const std::string& label) { AgentEvent(label); });
}
