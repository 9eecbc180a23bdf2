// The seven-day sign-in and the daily counters, day by day on the loopback time site, and the
// clock moved back and forth: every span (energy, sign-in days, spins, counters) paid once.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "data/UserData.h"
#include "economy/ChoujiangData.h"
#include "economy/DailyCount.h"
#include "economy/MyNetTimer.h"
#include "economy/SignInDays.h"
#include "economy/TiliData.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/economy/EconomyWorld.h"

namespace {

// Seconds in a day. Fetch is given the site's time as seconds after the start, so server day d is
// reached at (d - 1) * kDay.
constexpr long long kDay = 86400;
// What a plain claim pays, at index day - 1. In the rows below, days 1, 3, 5 and 7 pay it in
// coins, days 2 and 4 in infinite minutes, and a doubled claim pays twice: day 2 gives 30 or 60
// minutes. Day 7 adds an hour to its 50 coins.
const std::array<int, 7> kNum{10, 30, 20, 40, 30, 40, 50};

// A key that was never written reads as -1, so a check for 0 passes only if 0 was really stored.
int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

// Each case plays its rows in order in one world. SetUp runs only when the day changes, so on
// further rows of the same day it is Claim that must have moved the offer on.
TEST(SignIn, DayByDay) {
  struct Row {
    int day;      // server day since the first fetch, 1-based
    int offered;  // the day the buttons claim now (0: none)
    bool buQian;  // a catch-up
    int claim;    // 0: none, 1 plain, 2 doubled
    int coins;    // coins the claim paid
    int minutes;  // infinite minutes it paid
    int getTime;  // "getTime" after the row
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
  };
  // In the second case the offer goes 5, 3, 4, then 0: today first, then the missed days from the
  // oldest. "getTime" counts the claims of the cycle, so it reaches 5 there, and it is back at 1
  // after the claim on day 8.
  const Case cases[] = {
      {"days 1 and 2, and a claim with nothing left",
       {{1, 1, false, 1, 10, 0, 1}, {1, 0, false, 1, 0, 0, 1}, {2, 2, false, 2, 0, 60, 2}}},
      {"day 5 after days 1 and 2: today, then the missed 3 and 4",
       {{1, 1, false, 1, 10, 0, 1},
        {2, 2, false, 1, 0, 30, 2},
        {5, 5, false, 1, 30, 0, 3},
        {5, 3, true, 1, 20, 0, 4},
        {5, 4, true, 2, 0, 80, 5},
        {5, 0, false, 0, 0, 0, 5}}},
      {"day 4 after day 1 alone",
       {{1, 1, false, 2, 20, 0, 1}, {4, 4, false, 1, 0, 40, 2}, {4, 2, true, 1, 0, 30, 3}, {4, 3, true, 1, 20, 0, 4}}},
      {"day 7 pays coins and an hour; day 8 starts a new cycle",
       {{1, 1, false, 1, 10, 0, 1}, {7, 7, false, 1, 50, 60, 2}, {7, 2, true, 0, 0, 0, 2}, {8, 1, false, 1, 10, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyWorld w;
    TiliData::Instance();
    MyNetTimer* net = MyNetTimer::Instance();
    int day = 0;
    SignInDays signIn;
    for (const Row& r : c.rows) {
      SCOPED_TRACE("day " + std::to_string(r.day) + ", offered " + std::to_string(r.offered));
      if (r.day != day) {
        ASSERT_TRUE(w.Fetch((r.day - 1) * kDay));
        day = r.day;
        ASSERT_EQ(day, net->LoginedDays());
        ASSERT_TRUE(signIn.SetUp(net->LoginedDays()));
        // The cycle number: 0 for days 1 to 7, 1 for day 8.
        EXPECT_EQ((day - 1) / 7, Stored("reFreshTime"));
        if (day == 8) {
          for (int d = 2; d <= 7; ++d) EXPECT_EQ(0, Stored("dayHasGet" + std::to_string(d))) << d;
        }
      }
      EXPECT_EQ(r.offered, signIn.nowNoGetDay);
      EXPECT_EQ(r.buQian, signIn.isBuQian);
      // The dot stands for today's claim only: on day 5, with the missed day 3 on offer, it is
      // off.
      EXPECT_EQ(r.offered == signIn.thisDay, SignInDays::RedDot(net->LoginedDays()));
      const int coins = UserData::GetCoinNum();
      const float infinite = TiliData::Instance()->WuxianLeft();
      if (r.claim) {
        // A claim with nothing on offer must be refused, as in the second row of the first case.
        EXPECT_EQ(r.offered != 0, signIn.Claim(r.claim, kNum));
      }
      EXPECT_EQ(r.coins, UserData::GetCoinNum() - coins);
      EXPECT_NEAR(r.minutes * 60.0f, TiliData::Instance()->WuxianLeft() - infinite, 0.01f);
      EXPECT_EQ(r.getTime, Stored("getTime"));
      if (r.claim && r.offered) {
        EXPECT_EQ(1, Stored("dayHasGet" + std::to_string(r.offered)));
      }
    }
  }
}

// SetUp must refuse a day number below 1 or equal to INT_MAX before it touches the store. Taken as
// a real day, either would give a cycle other than the stored 2 and so reset the claims.
TEST(SignIn, WithoutATimeNothingIsResetOrClaimed) {
  struct Case {
    const char* name;
    int status;             // the site's answer
    const char* firstTime;  // a stored "_firsttime" ("" : none)
  };
  const Case cases[] = {
      {"no server time", 503, ""},
      {"a server date before the first day", 200, "2099-11-20 00:00:00.0000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyWorld w;
    if (*c.firstTime) PlayerPrefs::SetString("_firsttime", c.firstTime);
    // Days 1 to 3 of cycle 2 claimed.
    PlayerPrefs::SetInt("reFreshTime", 2);
    PlayerPrefs::SetInt("getTime", 3);
    for (int d = 1; d <= 3; ++d) PlayerPrefs::SetInt("dayHasGet" + std::to_string(d), 1);
    // Set before the timer is first asked for, so that any request it makes on creation meets this
    // answer.
    w.site.Answer(c.status, EconomyWorld::HttpDate(0));
    MyNetTimer* net = MyNetTimer::Instance();
    ASSERT_TRUE(w.Settle());
    // Having the server's time is not enough: the second case has it, but its first day, the 20th,
    // lies after the site's 15th.
    EXPECT_EQ(c.status == 200, net->gotNettime());
    EXPECT_TRUE(net->LoginedDays() < 1 || net->LoginedDays() == INT_MAX) << net->LoginedDays();
    SignInDays signIn;
    EXPECT_FALSE(signIn.SetUp(net->LoginedDays()));
    EXPECT_EQ(0, signIn.nowNoGetDay);
    EXPECT_FALSE(signIn.Claim(1, kNum));
    EXPECT_FALSE(SignInDays::RedDot(net->LoginedDays()));
    EXPECT_EQ(0, UserData::GetCoinNum());
    EXPECT_EQ(2, Stored("reFreshTime"));
    EXPECT_EQ(3, Stored("getTime"));
    EXPECT_EQ(1, Stored("dayHasGet1"));
  }
}

// RedDot is asked on day 8 before SetUp has cleared the old flags, so it must look at the stored
// cycle too. Going by "dayHasGet1" alone, it would stay off.
TEST(SignIn, TheRedDotOfANewCycleIgnoresThePastCyclesClaims) {
  EconomyWorld w;
  ASSERT_TRUE(w.Fetch(0));
  MyNetTimer* net = MyNetTimer::Instance();
  SignInDays signIn;
  ASSERT_TRUE(signIn.SetUp(net->LoginedDays()));
  ASSERT_TRUE(signIn.Claim(1, kNum));
  EXPECT_FALSE(SignInDays::RedDot(net->LoginedDays()));
  // Day 8: day 1 of cycle 1, whose flag still says cycle 0's claim until the panel opens.
  ASSERT_TRUE(w.Fetch(7 * kDay));
  EXPECT_EQ(1, Stored("dayHasGet1"));
  EXPECT_TRUE(SignInDays::RedDot(net->LoginedDays()));
  ASSERT_TRUE(signIn.SetUp(net->LoginedDays()));
  EXPECT_TRUE(SignInDays::RedDot(net->LoginedDays()));
  ASSERT_TRUE(signIn.Claim(1, kNum));
  EXPECT_FALSE(SignInDays::RedDot(net->LoginedDays()));
}

// The count getters return whether the date is known, and the count. Without a server date they
// give false and 100 and leave the store as it is; with one, a count stored under another date
// reads as 0.
TEST(DailyCounters, CountPerServerDayAndStartAgainOnANewDate) {
  EconomyWorld w;
  w.site.Answer(503, "");
  DailyCount* daily = DailyCount::Instance();
  ASSERT_TRUE(w.Settle());
  PlayerPrefs::SetInt("libao", 2);
  PlayerPrefs::SetString("libaotime", "2099-11-14");
  EXPECT_EQ(std::make_pair(false, 100), daily->libaoGetCount());
  EXPECT_EQ(std::make_pair(false, 100), daily->coingetCount());
  EXPECT_EQ(2, Stored("libao"));
  EXPECT_EQ("2099-11-14", PlayerPrefs::GetString("libaotime", ""));
  EXPECT_FALSE(PlayerPrefs::HasKey("coinget"));

  ASSERT_TRUE(w.Fetch(0));
  EXPECT_EQ("2099-11-15", daily->nowdaystr());
  EXPECT_EQ(std::make_pair(true, 0), daily->libaoGetCount());
  daily->libaoGet();
  daily->libaoGet();
  daily->coingetGet();
  EXPECT_EQ(std::make_pair(true, 2), daily->libaoGetCount());
  EXPECT_EQ(std::make_pair(true, 1), daily->coingetCount());
  // 23:59 local, then midnight: a new date.
  ASSERT_TRUE(w.Fetch(13 * 3600 + 47 * 60 + 28));
  EXPECT_EQ(std::make_pair(true, 2), daily->libaoGetCount());
  // The start is 10:12:31 local time. 13:47:28 later it is 23:59:59, and this one second more
  // makes it 00:00:00 on the 16th.
  ASSERT_TRUE(w.Fetch(13 * 3600 + 47 * 60 + 29));
  EXPECT_EQ("2099-11-16", daily->nowdaystr());
  EXPECT_EQ(std::make_pair(true, 0), daily->libaoGetCount());
  EXPECT_EQ(std::make_pair(true, 0), daily->coingetCount());
  EXPECT_EQ("2099-11-16", PlayerPrefs::GetString("coingettime", ""));
}

// Recovery is measured from the latest time seen, not from the last answer. After a day ahead and
// a step back, returning to the same day pays nothing, and two days ahead pays only the second
// day.
TEST(ClockTampering, AClockMovedBackAndForthPaysEachSpanOnce) {
  EconomyWorld w;
  const std::string start = EconomyWorld::Local(2099, 11, 15, 10, 12, 31);
  // Both meters start empty with their last exit at the site's start time, so the first fetch
  // finds no time gone by.
  PlayerPrefs::SetInt("TestEnergy", 0);
  PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 300);
  PlayerPrefs::SetString("endGameTime_tili", start);
  PlayerPrefs::SetInt("ChoujiangLeft", 0);
  PlayerPrefs::SetInt("ExitGameEnergyTime_choujiang", 7000);
  PlayerPrefs::SetString("endGameTime_choujiang", start);
  w.site.Answer(200, EconomyWorld::HttpDate(0));
  TiliData* tili = TiliData::Instance();
  ChoujiangData* spins = ChoujiangData::Instance();
  DailyCount* daily = DailyCount::Instance();
  MyNetTimer* net = MyNetTimer::Instance();
  ASSERT_TRUE(w.Settle());
  struct Move {
    const char* name;
    long long at;  // the site's time, seconds after the start
    int energy, spins, day, gifts;
  };
  const Move moves[] = {
      {"the start", 0, 0, 0, 1, 0},
      {"a day ahead: a full meter, three spins, day 2", kDay, 20, 3, 2, 0},
      {"back half a day: nothing changes", kDay / 2, 0, 0, 2, 3},
      {"a day ahead again: nothing more", kDay, 0, 0, 2, 3},
      {"two days ahead: the second day is paid", 2 * kDay, 20, 3, 3, 0},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(w.Fetch(m.at));
    EXPECT_EQ(m.energy, tili->GetEnergyCount());
    EXPECT_EQ(m.spins, spins->ChoujiangLeft());
    EXPECT_EQ(m.day, net->LoginedDays());
    EXPECT_EQ(std::make_pair(true, m.gifts), daily->libaoGetCount());
    if (m.at == kDay / 2) {
      // By itself this time, 22:12:31 on the 15th, would be day 1; the day count stays at 2
      // because day 2 has been seen.
      EXPECT_TRUE(net->heldBack());
      EXPECT_TRUE(w.tw.LogHas("server time: the date went back to " + EconomyWorld::Local(2099, 11, 15, 22, 12, 31) +
                              ", before the latest one seen; nothing recovers until it is passed"));
      // Held back, the countdowns stand.
      w.Pass(0.5);
      const std::string countdown = tili->timeCountTxt();
      const int left = spins->surPlusTime();
      w.Pass(3);
      EXPECT_EQ(countdown, tili->timeCountTxt());
      EXPECT_EQ(left, spins->surPlusTime());
      EXPECT_EQ(0, tili->GetEnergyCount());
    }
    // What a move gave is spent before the next one; gifts are taken on day 2.
    tili->SetEnergyCount(0);
    // Left full, the meters would read the same whether or not the next move paid again.
    spins->SetChoujiang(0);
    // The test for 0 gifts lets only the first visit to day 2 take three; the later visits must
    // still read 3, not 6.
    if (m.day == 2 && m.gifts == 0)
      for (int i = 0; i < 3; ++i) daily->libaoGet();
  }
}

}  // namespace
