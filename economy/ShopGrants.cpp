#include "economy/ShopGrants.h"

#include "data/CoinSources.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/Log.h"

bool ShopGrants::Grant(const std::string& productId) {
  using Velnor::MyEvent::gain_source;
  if (productId == "dim_p1") {
    UserData::AddCoinNum(60, gain_source::buy);
  } else if (productId == "dim_p3") {
    UserData::AddCoinNum(1000, gain_source::buy);
  } else if (productId == "remove_award_ad") {
    PrefKeys::RemoveAwardAd.Set(1);
  } else if (productId == "remove_all_ad") {
    PrefKeys::RemoveInterAd.Set(1);
    PrefKeys::RemoveAwardAd.Set(1);
  } else if (productId == "remove_inter_ad") {
    PrefKeys::RemoveInterAd.Set(1);
  } else if (productId == "unlock_all_songs") {
    UnlockAllSongs();
  } else if (productId == "buy_golden_sword") {
    PrefKeys::goldSwordGift.Set(1);
  } else {
    Log::Warning("shop: no such product to grant: " + productId);
    return false;
  }
  return true;
}

void ShopGrants::UnlockAllSongs() {
  PrefKeys::UnlockAllSongs.Set(1);
  // The flag is otherwise read once at start-up; the menu's locks read it every frame.
  FixedData::IsF = 1;
  for (int32_t n = 1; n <= FixedData::MAXLevelCanOpen(); ++n)
    if (LevelData::GetMusicUnlocked(n) != 1) LevelData::SetMusicUnlocked(n, 1);
  // A player who had opened fewer songs than that gets the whole range now (the list would
  // otherwise widen it five songs at a time as it sees the newly opened blocks).
  if (UserData::MaxCanTryLevel() < FixedData::MAXLevelCanOpen()) UserData::MaxCanTryLevel(FixedData::MAXLevelCanOpen());
}
