/*
 * Wraps the PrefKeys declarations in static calls. A coin change runs in a fixed order: the hook,
 * a fresh read of the balance, a 64-bit sum, the clamp, then SetCoinNum. Because the hook runs
 * before the read, a balance it changes itself is still counted.
 */
#include "data/UserData.h"

#include <algorithm>
#include <limits>

#include "data/FixedData.h"
#include "data/PrefKeys.h"
#include "data/SavedDataHooks.h"
#include "engine/core/Log.h"

namespace {

// Needs the sum already widened: 2147483647 + 1 is exact in 64 bits and comes back as 2147483647,
// while a 32-bit addition would overflow before the clamp.
int32_t Clamped(int64_t value) {
  return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

int32_t UserData::GetCoinNum() { return PrefKeys::CoinNum.Get(); }

void UserData::SetCoinNum(int32_t newVal) { PrefKeys::CoinNum.Set(newVal); }

void UserData::AddCoinNum(int32_t addVal, Velnor::MyEvent::gain_source source) {
  if (auto& hook = SavedDataHooks::Current().gem_gain) hook(addVal, source);
  SetCoinNum(Clamped(int64_t(GetCoinNum()) + addVal));
}

void UserData::ReduceCounNum(int32_t redVal, Velnor::MyEvent::spend_source source) {
  if (auto& hook = SavedDataHooks::Current().gem_spend) hook(redVal, source);
  SetCoinNum(Clamped(int64_t(GetCoinNum()) - redVal));
}

int32_t UserData::MaxCanTryLevel() {
  // The fallback is worked out on each call, so it can change until a value is stored.
  const int32_t value = PrefKeys::MaxCanTryLevel.GetOr(FixedData::FristOpenLevel());
  if (value == 0) Log::Error("Get_MaxCanLevel不能等于0");
  return value;
}

void UserData::MaxCanTryLevel(int32_t value) {
  PrefKeys::MaxCanTryLevel.Set(value);
  Log::Info("set_MaxCanTryLevel:" + std::to_string(value));
  if (value == 0) Log::Error("set_MaxCanLevel不能等于0");
}

std::string UserData::userName() { return PrefKeys::USER_NAME.Get(); }
void UserData::userName(const std::string& value) { PrefKeys::USER_NAME.Set(value); }

int32_t UserData::IconIndex() { return PrefKeys::ICON_INDEX.Get(); }
void UserData::IconIndex(int32_t value) { PrefKeys::ICON_INDEX.Set(value); }

// A stored number other than 1 reads as not agreed.
bool UserData::IsAgreePrivacy() { return PrefKeys::IsAgreePrivacy.Get() == 1; }
void UserData::IsAgreePrivacy(bool value) { PrefKeys::IsAgreePrivacy.Set(value ? 1 : 0); }

std::string UserData::Uid() {
  auto& provider = SavedDataHooks::Current().deviceUniqueIdentifier;
  // Calling an empty std::function throws, hence the test.
  return provider ? provider() : std::string();
}
