/*
 * Keeps two daily counters, each a number stored beside the day it belongs to. Reads go through
 * Count and increments through Get; both compare the stored day with today's text, so whichever
 * comes first on a new day starts it afresh. Only Count asks for a server time to be held.
 */
#include "economy/DailyCount.h"

#include "data/PrefKeys.h"
#include "economy/MyNetTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"

namespace {

std::pair<bool, int> Count(const Pref<int32_t>& count, const Pref<std::string>& day, const std::string& today) {
  if (!MyNetTimer::Instance()->gotNettime()) return {false, 100};
  if (day.Get() != today) {
    count.Set(0);
    day.Set(today);
  }
  return {true, count.Get()};
}

void Get(const Pref<int32_t>& count, const Pref<std::string>& day, const std::string& today) {
  // A count kept for another day starts that day afresh.
  count.Set(day.Get() == today ? count.Get() + 1 : 1);
  day.Set(today);
  Log::Info(today);
}

}  // namespace

DailyCount* DailyCount::Instance() { return PersistentSingleton<DailyCount>("DailyCount"); }

void DailyCount::Awake() {
  if (!FindSingleton<DailyCount>()) RegisterSingleton<DailyCount>(this);
}

std::string DailyCount::nowdaystr() const {
  int y, mo, d, h, mi, s;
  MyNetTimer::Instance()->calculatedNetNowtime().Fields(y, mo, d, h, mi, s);
  // The stored days are compared as plain text, so a change of this format would make both
  // counters start again.
  return std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d);
}

std::pair<bool, int> DailyCount::libaoGetCount() { return Count(PrefKeys::libao, PrefKeys::libaotime, nowdaystr()); }
void DailyCount::libaoGet() { Get(PrefKeys::libao, PrefKeys::libaotime, nowdaystr()); }
std::pair<bool, int> DailyCount::coingetCount() { return Count(PrefKeys::coinget, PrefKeys::coingettime, nowdaystr()); }
void DailyCount::coingetGet() { Get(PrefKeys::coinget, PrefKeys::coingettime, nowdaystr()); }
