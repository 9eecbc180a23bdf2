// The lottery's rules: the spins' catch-up on the shared recovery clock, the countdown, the
// prize table and the seeded draw, the first three spins, the stop angles' sectors, and a
// drawn prize kept across a restart until it is paid.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/UserData.h"
#include "economy/ChoujiangData.h"
#include "economy/LotteryDraw.h"
#include "economy/MyNetTimer.h"
#include "economy/TiliData.h"
#include "engine/core/Random.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/economy/EconomyWorld.h"

namespace {

// The spins and a drawn prize live in stored keys, so the tests seed or reopen the store and check
// that ChoujiangData neither loses nor repeats anything. Spins recover one per 7200 s up to 3, and
// that catch-up needs a server time: the site's answer is set before MyNetTimer::Instance() sends
// the first request, and Settle waits for it. LotteryDraw is checked from number to prize row, and
// from stop angle back to the same row.
LocalDateTime ServerNow() {
  LocalDateTime t;
  LocalDateTime::FromFields(2099, 11, 15, 10, 12, 31, t);
  return t;
}

// The saved countdown is used up first, then whole periods. One hour with 3000 s to go gives a
// spin and leaves 600 s over: 7200 - 600 = 6600 s, 110:00. Five hours are 18000 s, and the third
// spin is in after 3000 + 7200 = 10200 s, so the countdown goes back to a full period and its text
// is empty.
TEST(LotterySpins, TheTimeAwayIsCaughtUpOnTheSpinClock) {
  struct Case {
    const char* name;
    int held;
    int countdown;  // saved
    double away;
    int heldAfter;
    int countdownAfter;  // surPlusTime
    const char* text;    // choujiangTimeStr
  };
  const Case cases[] = {
      {"5 hours away with 1 spin: full", 1, 3000, 5 * 3600, 3, 7200, ""},
      {"1 hour away with 1 spin", 1, 3000, 3600, 2, 6600, "110:00"},
      {"an hour backwards takes nothing", 1, 3000, -3600, 1, 3000, "50:00"},
      {"a new player: 3 spins, no countdown", -1, 0, 0, 3, 7200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EconomyWorld w;
    // A held count of -1 means no keys are written at all, which is how a new player is
    // recognised.
    if (c.held >= 0) {
      PlayerPrefs::SetInt("ChoujiangLeft", c.held);
      PlayerPrefs::SetInt("ExitGameEnergyTime_choujiang", c.countdown);
      PlayerPrefs::SetString("endGameTime_choujiang", ServerNow().PlusSeconds(-c.away).ToText());
    }
    w.site.Answer(200, EconomyWorld::HttpDate(0));
    MyNetTimer::Instance();
    ChoujiangData* data = ChoujiangData::Instance();
    ASSERT_TRUE(w.Settle());
    EXPECT_EQ(c.heldAfter, data->ChoujiangLeft());
    EXPECT_EQ(c.countdownAfter, data->surPlusTime());
    EXPECT_EQ(c.text, data->ChoujiangHuifuLeft());
    // Saved at once: a second fetch of the same time adds nothing.
    EXPECT_EQ(c.countdownAfter, PlayerPrefs::GetInt("ExitGameEnergyTime_choujiang", -1));
    // Fetch drops the held time and takes it anew, so a catch-up still working from the old saved
    // time would pay the same hours twice.
    ASSERT_TRUE(w.Fetch(0));
    EXPECT_EQ(c.heldAfter, data->ChoujiangLeft());
  }
}

TEST(LotterySpins, AUsedSpinCountsDownFrom120Minutes) {
  EconomyWorld w;
  w.site.Answer(200, EconomyWorld::HttpDate(0));
  MyNetTimer::Instance();
  ChoujiangData* data = ChoujiangData::Instance();
  ASSERT_TRUE(w.Settle());
  EXPECT_EQ(3, data->ChoujiangLeft());
  EXPECT_TRUE(data->IsFull());
  data->Choujiang();
  // Just over one second, so one whole second is off: 7199 s reads 119:59.
  w.Pass(1.05);
  EXPECT_EQ(2, data->ChoujiangLeft());
  EXPECT_EQ("119:59", data->ChoujiangHuifuLeft());
  // Stored within 0..5, read capped at 3.
  data->SetChoujiang(9);
  EXPECT_EQ(5, PlayerPrefs::GetInt("ChoujiangLeft", -1));
  EXPECT_EQ(3, data->ChoujiangLeft());
  data->SetChoujiang(-2);
  EXPECT_EQ(0, data->ChoujiangLeft());
}

// Most numbers here sit on either side of a change of row, such as 14 and 15 or 65 and 66, so a
// limit shifted by one shows up. Kind 1 pays coins and kind 2 infinite time, each leaving the
// other amount at 0.
TEST(LotteryDraw, TheTableByNumber) {
  struct Case {
    int r;
    int giftID, degree, kind, coins, seconds;
    const char* text;
    const char* title;
  };
  const Case cases[] = {
      {0, 1, 0, 1, 188, 0, "+188", "SUPER PRIZE！！！"},
      {1, 1, 0, 1, 188, 0, "+188", "SUPER PRIZE！！！"},
      {2, 2, 1, 1, 28, 0, "+28", "FIRST PRIZE！"},
      {14, 3, 1, 1, 22, 0, "+22", "FIRST PRIZE！"},
      {15, 4, 1, 2, 0, 1800, "+30 Infinite minutes", "FIRST PRIZE！"},
      {40, 5, 2, 1, 12, 0, "+12", "SECOND PRIZE"},
      {41, 6, 2, 2, 0, 1200, "+20 Infinite minutes", "SECOND PRIZE"},
      {65, 7, 2, 1, 18, 0, "+18", "SECOND PRIZE"},
      {66, 8, 3, 1, 1, 0, "+1", "THIRD PRIZE"},
      {85, 9, 3, 1, 8, 0, "+8", "THIRD PRIZE"},
      {86, 10, 3, 2, 0, 600, "+10 Infinite minutes", "THIRD PRIZE"},
      {100, 10, 3, 2, 0, 600, "+10 Infinite minutes", "THIRD PRIZE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    const LotteryPrize* p = LotteryDraw::ForNumber(c.r);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(c.giftID, p->giftID);
    EXPECT_EQ(c.degree, p->nowDegree);
    EXPECT_EQ(c.kind, p->reWardID);
    EXPECT_EQ(c.coins, p->coins());
    EXPECT_EQ(c.seconds, p->infiniteSeconds()) << "as many minutes as the text shows";
    EXPECT_STREQ(c.text, p->reWardT);
    EXPECT_STREQ(c.title, LotteryDraw::DegreeTitle(p->nowDegree));
  }
  // The table ends at 100; a number past it gives null rather than the last row.
  EXPECT_EQ(nullptr, LotteryDraw::ForNumber(101));
}

TEST(LotteryDraw, SeededDrawsTheFirstThreeSpinsAndTheStopAngles) {
  EconomyWorld w;
  // The same seed draws the same spins.
  auto drawFive = [](uint32_t seed) {
    // The draw depends on this count as well as on the seed, because the first three spins are
    // limited; without the reset the second run would begin at spin six.
    PlayerPrefs::SetInt("lotteryTimes", 0);
    Random::InitState(seed);
    std::vector<std::pair<int, float>> out;
    for (int i = 0; i < 5; ++i) {
      const LotteryResult r = LotteryDraw::Draw();
      out.emplace_back(r.prize->giftID, r.tarAngle);
    }
    return out;
  };
  EXPECT_EQ(drawFive(7), drawFive(7));
  EXPECT_EQ(5, PlayerPrefs::GetInt("lotteryTimes", 0));
  std::set<int> later;
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    PlayerPrefs::SetInt("lotteryTimes", 0);
    Random::InitState(seed);
    for (int spin = 1; spin <= 6; ++spin) {
      const LotteryResult r = LotteryDraw::Draw();
      // Early spins keep to the numbers 2 to 65, which are rows 2 to 7: neither the super prize
      // nor a third prize.
      if (spin <= 3) {
        EXPECT_GE(r.prize->giftID, 2) << "seed " << seed;
        EXPECT_LE(r.prize->giftID, 7) << "seed " << seed;
        EXPECT_GE(r.randomNum, 2);
        EXPECT_LE(r.randomNum, 65);
      } else {
        later.insert(r.prize->giftID);
      }
      // The stop angle is inside its own sector, as the wheel draws it.
      const LotteryPrize* under = LotteryDraw::SectorAt(r.tarAngle);
      ASSERT_NE(nullptr, under) << r.tarAngle;
      EXPECT_EQ(r.prize->giftID, under->giftID) << r.tarAngle;
    }
  }
  // 300 seeds with three later spins each make 900 draws, and as the seeds are fixed the outcome
  // is the same on each run.
  EXPECT_EQ(10u, later.size()) << "from the fourth spin on every row can come";
  // Every jitter of every row, and a little either way for where the wheel stops.
  for (const LotteryPrize& p : LotteryDraw::Table()) {
    // Rows 1 to 4 have the narrower jitter, -10 to 9 degrees, and the others -21 to 20; these
    // limits have to match what Draw may add to a row's angle.
    const int lo = p.giftID <= 4 ? -10 : -21, hi = p.giftID <= 4 ? 9 : 20;
    for (int j = lo; j <= hi; ++j)
      for (float slack : {-0.5f, 0.0f, 0.5f}) {
        // Two full turns less is the same spot on the wheel, so the row found must not change.
        const LotteryPrize* under = LotteryDraw::SectorAt(p.angle + float(j) + slack - 720.0f);
        ASSERT_NE(nullptr, under);
        EXPECT_EQ(p.giftID, under->giftID) << p.angle << " + " << j;
      }
  }
}

TEST(LotteryPrize, ADrawnPrizeIsPaidOnceEvenAcrossARestart) {
  struct Case {
    int giftID;
    int coins;
    float seconds;
  };
  const Case cases[] = {{1, 188, 0}, {4, 0, 1800}, {10, 0, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.giftID);
    std::shared_ptr<MemoryPreferenceStore> store;
    {
      EconomyWorld w;
      w.site.Answer(200, EconomyWorld::HttpDate(0));
      MyNetTimer::Instance();
      ChoujiangData* data = ChoujiangData::Instance();
      ASSERT_TRUE(w.Settle());
      data->Choujiang();
      // Set by hand instead of through Draw, so that each case has a known prize; the spin itself
      // is already spent.
      data->SetPending(c.giftID);
      // The shared pointer keeps the store alive past the end of this block, where the first world
      // is torn down before the second is built.
      store = w.store;  // the game quits mid-spin
    }
    EconomyWorld again(store);
    EXPECT_EQ(2, PlayerPrefs::GetInt("ChoujiangLeft", -1));
    // The first call in the new run pays the prize, with no frame stepped and no server time
    // waited for.
    ChoujiangData::Instance();
    EXPECT_EQ(c.coins, UserData::GetCoinNum());
    EXPECT_NEAR(c.seconds, PlayerPrefs::GetFloat("wuxianleft", 0), 0.01f);
    EXPECT_EQ(0, PlayerPrefs::GetInt("lotteryPending", -1));
    // The pending number is back at 0, so another call finds nothing to pay and the coins stay the
    // same.
    EXPECT_FALSE(ChoujiangData::Instance()->PayPending());
    EXPECT_EQ(c.coins, UserData::GetCoinNum());
  }
}

}  // namespace
