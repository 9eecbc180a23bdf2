#pragma once
// Player-wide saved values: the coin balance, the highest song number the player may try, the
// player's name and icon, the privacy-consent flag and the device identifier.
//
// Static only. The coin balance goes through this class's read-through, write-on-change cache
// (its own intDic/strDic/floatDic), so screens may read and set it every frame; the other values
// go straight to the store. The keys are declared in data/PrefKeys.h. The cache belongs to the current World and starts
// empty in every world. Every write of "CoinNum" must go through this class. Main thread only.
#include <cstdint>
#include <string>

#include "data/CachedPrefs.h"
#include "data/CoinSources.h"

class UserData : public CachedAccess<PrefOwner::UserData> {
 public:
  UserData() = delete;

  // "CoinNum", default 0.
  static int32_t GetCoinNum();
  // Sets the balance; reports nothing to analytics.
  static void SetCoinNum(int32_t newVal);
  // Reports the gain (SavedDataHooks::gem_gain), then adds. Any amount is accepted; the balance
  // stops at the limits of a 32-bit integer instead of wrapping round.
  static void AddCoinNum(int32_t addVal, Velnor::MyEvent::gain_source source);
  // Reports the spend (SavedDataHooks::gem_spend), then takes the amount, even below zero: every
  // caller checks GetCoinNum() first. Stops at the 32-bit limits like AddCoinNum.
  static void ReduceCounNum(int32_t redVal, Velnor::MyEvent::spend_source source);

  // "MaxCanTryLevel", default FixedData::FristOpenLevel(), read from the store every time.
  // 0 logs "Get_MaxCanLevel不能等于0" and is returned all the same.
  static int32_t MaxCanTryLevel();
  // Stores the value and logs "set_MaxCanTryLevel:<value>"; 0 also logs "set_MaxCanLevel不能等于0".
  static void MaxCanTryLevel(int32_t value);

  // "USER_NAME", default "PLAYER".
  static std::string userName();
  static void userName(const std::string& value);
  // "ICON_INDEX", default 1.
  static int32_t IconIndex();
  static void IconIndex(int32_t value);
  // "IsAgreePrivacy" is 1.
  static bool IsAgreePrivacy();
  static void IsAgreePrivacy(bool value);

  // The device's unique identifier (SavedDataHooks::deviceUniqueIdentifier); not stored.
  static std::string Uid();

  // ClearCache() (from CachedAccess) forgets the cached values after a store wipe.
};
