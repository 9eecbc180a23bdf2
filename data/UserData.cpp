#include "data/UserData.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "data/CachedPrefs.h"
#include "data/FixedData.h"
#include "data/SavedDataHooks.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

// UserData's caches: a World service of their own type, apart from LevelData's.
class UserDataCache : public CachedPrefs {};

CachedPrefs& Cache() {
  World& world = World::Current();
  if (UserDataCache* cache = world.GetService<UserDataCache>()) return *cache;
  world.SetService(std::make_shared<UserDataCache>());
  return *world.GetService<UserDataCache>();
}

int32_t Clamped(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t UserData::GetInt(const std::string& key, int32_t defaultVal) { return Cache().GetInt(key, defaultVal); }
void UserData::SetInt(const std::string& key, int32_t newVal) { Cache().SetInt(key, newVal); }
std::string UserData::GetString(const std::string& key, const std::string& defaultVal) {
  return Cache().GetString(key, defaultVal);
}
void UserData::SetString(const std::string& key, const std::string& newVal) { Cache().SetString(key, newVal); }
float UserData::GetFloat(const std::string& key, float defaultVal) { return Cache().GetFloat(key, defaultVal); }
void UserData::SetFloat(const std::string& key, float newVal) { Cache().SetFloat(key, newVal); }

void UserData::ClearCache() { Cache().Clear(); }

int32_t UserData::GetCoinNum() { return GetInt("CoinNum", 0); }

void UserData::SetCoinNum(int32_t newVal) { SetInt("CoinNum", newVal); }

void UserData::AddCoinNum(int32_t addVal, Velnor::MyEvent::gain_source source) {
  if (auto& hook = SavedDataHooks::Current().gem_gain) hook(addVal, source);
  SetCoinNum(Clamped(int64_t(GetCoinNum()) + addVal));
}

void UserData::ReduceCounNum(int32_t redVal, Velnor::MyEvent::spend_source source) {
  if (auto& hook = SavedDataHooks::Current().gem_spend) hook(redVal, source);
  SetCoinNum(Clamped(int64_t(GetCoinNum()) - redVal));
}

int32_t UserData::MaxCanTryLevel() {
  const int32_t value = PlayerPrefs::GetInt("MaxCanTryLevel", FixedData::FristOpenLevel());
  if (value == 0) Log::Error("Get_MaxCanLevel不能等于0");
  return value;
}

void UserData::MaxCanTryLevel(int32_t value) {
  PlayerPrefs::SetInt("MaxCanTryLevel", value);
  Log::Info("set_MaxCanTryLevel:" + std::to_string(value));
  if (value == 0) Log::Error("set_MaxCanLevel不能等于0");
}

std::string UserData::userName() { return PlayerPrefs::GetString("USER_NAME", "PLAYER"); }
void UserData::userName(const std::string& value) { PlayerPrefs::SetString("USER_NAME", value); }

int32_t UserData::IconIndex() { return PlayerPrefs::GetInt("ICON_INDEX", 1); }
void UserData::IconIndex(int32_t value) { PlayerPrefs::SetInt("ICON_INDEX", value); }

bool UserData::IsAgreePrivacy() { return PlayerPrefs::GetInt("IsAgreePrivacy", 0) == 1; }
void UserData::IsAgreePrivacy(bool value) { PlayerPrefs::SetInt("IsAgreePrivacy", value ? 1 : 0); }

std::string UserData::Uid() {
  auto& provider = SavedDataHooks::Current().deviceUniqueIdentifier;
  return provider ? provider() : std::string();
}
