#pragma once
// The seven-day sign-in's rules and stored state: one reward per server day in a repeating
// cycle of seven days counted from the first day ever fetched (days 1-7 are cycle 0, 8-14
// cycle 1, ...). Today's reward comes first; once it is claimed, a missed day of the cycle
// can be caught up. Claims live in "dayHasGet1".."dayHasGet7", "getTime" (claims this cycle)
// and "reFreshTime" (the cycle they belong to); a new cycle clears them.
//
// Without a server time (LoginedDays 2147483647, or a day below 1: a server date before the
// first day) nothing is set up, reset or claimed, and the red dot is off; the panel sets up
// when a time arrives. Main thread only.
#include <array>

class SignInDays {
 public:
  // The rewards: coins of num[k] on days 1, 3, 5, 6 and 7, infinite minutes on days 2 (30),
  // 4 (40) and 7 (60); a doubled claim pays twice.
  static constexpr std::array<int, 7> kMinutes{0, 30, 0, 40, 0, 0, 60};

  // From MyNetTimer::LoginedDays(): false without a time. Starts a new cycle when the stored
  // one is another, then chooses the day to claim.
  bool SetUp(int loginedDays);
  // Which day the buttons claim now: today while unclaimed, else the lowest missed day of the
  // cycle up to today (a catch-up), else none (0).
  void Choose();
  // Pays nowNoGetDay's reward `multiple` times, marks it and counts it, then chooses again.
  // False, granting and counting nothing, when there is no time or nothing left to claim.
  bool Claim(int multiple, const std::array<int, 7>& num);

  static bool Claimed(int day);
  // The main menu's red dot: today unclaimed, or the claims are a past cycle's; off without a
  // time.
  static bool RedDot(int loginedDays);
  static bool TimeKnown(int loginedDays);

  bool timeKnown = false;
  int RealDay = 0;
  int WeekRound = 0;
  int thisDay = 0;
  int nowNoGetDay = 0;
  bool isBuQian = false;
};
