/*
 * Turns the server's day number into a place in a seven-day cycle and pays one reward per claimed
 * day. SetUp must succeed first: it clears the claims of another cycle and lets Choose pick the
 * day that Claim then pays. RedDot works from stored values alone, so it needs no SetUp.
 */
#include "economy/SignInDays.h"

#include <climits>
#include <string>

#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "economy/TiliData.h"
#include "engine/core/Log.h"

bool SignInDays::TimeKnown(int loginedDays) { return loginedDays >= 1 && loginedDays != INT_MAX; }

bool SignInDays::Claimed(int day) { return PrefKeys::dayHasGet.At(day).Get() == 1; }

bool SignInDays::SetUp(int loginedDays) {
  timeKnown = TimeKnown(loginedDays);
  if (!timeKnown) {
    nowNoGetDay = 0;
    isBuQian = false;
    return false;
  }
  if (!PrefKeys::getTime.Has()) PrefKeys::getTime.Set(0);
  if (!PrefKeys::reFreshTime.Has()) PrefKeys::reFreshTime.Set(0);
  const int a = loginedDays;
  // Day 7 gives thisDay 7 in round 0; day 8 gives thisDay 1 in round 1.
  thisDay = (a - 1) % 7 + 1;
  RealDay = a;
  WeekRound = (a - 1) / 7;
  Log::Info("  -----thisDay" + std::to_string(thisDay) + "   getTime=" + std::to_string(PrefKeys::getTime.Get()) +
            "  nowNoGetDay=" + std::to_string(nowNoGetDay) + "  WeekRound=" + std::to_string(WeekRound));
  if (WeekRound != PrefKeys::reFreshTime.Get()) {
    PrefKeys::reFreshTime.Set(WeekRound);
    PrefKeys::getTime.Set(0);
    for (int d = 1; d <= 7; ++d) PrefKeys::dayHasGet.At(d).Set(0);
  }
  Choose();
  return true;
}

void SignInDays::Choose() {
  nowNoGetDay = 0;
  isBuQian = false;
  if (!timeKnown) return;
  for (int d = 1; d <= 7; ++d)
    if (!PrefKeys::dayHasGet.At(d).Has()) PrefKeys::dayHasGet.At(d).Set(0);
  if (!Claimed(thisDay)) {
    nowNoGetDay = thisDay;
  } else if (PrefKeys::getTime.Get() < thisDay) {
    // With days 1, 2 and 5 claimed on day 5, getTime is 3, below 5, and the search stops at day 3.
    for (int d = 1; d <= thisDay; ++d)
      if (!Claimed(d)) {
        nowNoGetDay = d;
        isBuQian = true;
        break;
      }
  }
}

bool SignInDays::Claim(int multiple, const std::array<int, 7>& num) {
  const int day = nowNoGetDay;
  if (!timeKnown || day < 1 || day > 7 || Claimed(day)) {
    Log::Info("sign-in: nothing to claim");
    return false;
  }
  const int k = day - 1;
  const bool coins = day != 2 && day != 4;
  if (coins && num[k] > 0) UserData::AddCoinNum(num[k] * multiple, Velnor::MyEvent::gain_source::sign_in);
  if (kMinutes[k] > 0) TiliData::Instance()->TiliWuxian(kMinutes[k] * multiple);
  PrefKeys::dayHasGet.At(day).Set(1);
  PrefKeys::getTime.Set(PrefKeys::getTime.Get() + 1);
  Choose();
  return true;
}

bool SignInDays::RedDot(int loginedDays) {
  if (!TimeKnown(loginedDays)) return false;
  int d = loginedDays % 7;
  if (d == 0) d = 7;
  // On day 8 the mark of day 1 may still be set because SetUp has not cleared it; the stored round
  // 0 against 1 still lights the dot.
  return !Claimed(d) || PrefKeys::reFreshTime.Get() != (loginedDays - 1) / 7;
}
