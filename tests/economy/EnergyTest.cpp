// The energy meter: what it reads with and without a server time, the catch-up for the time
// the game was closed, infinite time, the countdown, the buy panel's offers and the replay's
// charge, read through the labels and the stored keys.
#include <gtest/gtest.h>

#include "data/UserData.h"
#include "economy/MyNetTimer.h"
#include "economy/TiliData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "scenes/parts/BuyTiLiPanel.h"
#include "scenes/parts/EnergyLabels.h"
#include "screens/BuyTiLi.h"
#include "screens/ReplayGame.h"
#include "tests/economy/EconomyWorld.h"

namespace {

// Tests build a Meter, which brings up a world with its own store and one prepared answer from the
// time site, seed the stored keys, and then call Open, which gets the TiliData and waits for the
// answer. The keys have to be in place before Open, because the answer sets off the catch-up from
// them. Results are read from the stored points, from the count capped at 20 that GetEnergyCount
// gives, and from the label texts, which are read after a frame step. One point takes 360 s to
// recover.
constexpr const char* kHttpDate = "Sun, 15 Nov 2099 08:12:31 GMT";
// kHttpDate in the device's zone.
LocalDateTime ServerNow() {
  // Built from local fields, two hours on from the header's 08:12:31, so a saved time made from it
  // with PlusSeconds lies an exact span from the site's answer.
  LocalDateTime t;
  LocalDateTime::FromFields(2099, 11, 15, 10, 12, 31, t);
  return t;
}

// A path with no object gives "(missing)", so it fails as a plain text mismatch; an object that is
// found must carry a UILabel.
std::string Label(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go ? go->GetComponent<UILabel>()->text : "(missing)";
}
// A missing object counts as hidden, and so does one under an inactive parent.
bool Shown(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy();
}

// A menu's top bar with the energy labels, and the meter asking the site for the time.
struct Meter {
  // Members are initialised in declaration order: the world has to stand before UIRoot::Create
  // runs, and it is destroyed after the other members.
  EconomyWorld w;
  GameObject* ui = UIRoot::Create("UI Root");
  // Null until Open, so that a test can seed the store first.
  TiliData* tili = nullptr;

  explicit Meter(int status = 200) {
    w.site.Answer(status, status == 200 ? kHttpDate : "");
    GameObject* top = GameObject::Create("Top", ui);
    BuildEnergyLabels(top, 0, 0);
  }
  // Settle runs one more frame after the last request ends, so on return the answer, good or bad,
  // has been handled.
  void Open() {
    tili = TiliData::Instance();
    EXPECT_TRUE(w.Settle());
  }
  std::string count() const { return Label("UI Root/Top/TiLi/num"); }
  std::string countdown() const { return Label("UI Root/Top/TiLi/time"); }
};

TEST(Energy, NewPlayerReadsZeroUntilTheFirstTimeThenFull) {
  Meter m(503);
  m.Open();
  EXPECT_EQ(0, m.tili->GetEnergyCount());
  m.w.Pass(3);
  EXPECT_EQ("no net！", m.count());
  EXPECT_EQ("Watting...", m.countdown());
  // The 0 read without a time is not a real count: if it were stored, the player would no longer
  // look new and would not start full.
  EXPECT_FALSE(PlayerPrefs::HasKey("TestEnergy"));
  m.w.site.Answer(200, kHttpDate);
  MyNetTimer::Instance()->getServerTime();
  ASSERT_TRUE(m.w.Settle());
  m.w.tw.Step();
  EXPECT_EQ(20, m.tili->GetEnergyCount());
  EXPECT_EQ("20/20", m.count());
  EXPECT_EQ("", m.countdown());
}

// Each 360 s away gives a point and the rest comes off the saved 100 s. For 400 s that is one
// point and 40 s over: 100 - 40 = 60 s, 01:00. For 200 s the first 100 s finish the countdown and
// give a point, and the other 100 s come off a new period: 360 - 100 = 260 s, 04:20.
TEST(Energy, TheTimeAwayIsCaughtUpOnce) {
  struct Case {
    const char* name;
    double away;  // seconds between the last save and the server time now
    int count;
    const char* countdown;       // right after the catch-up
    const char* countdownLater;  // one second later, on the label
  };
  const Case cases[] = {
      {"an hour: ten points, the countdown as it was", 3600, 15, "01:40", "01:39"},
      {"200 s: the countdown ran out once", 200, 6, "04:20", "04:19"},
      {"400 s: one point, 40 s off the next", 400, 6, "01:00", "00:59"},
      // The saved time is the latest seen: the countdown stands until the server passes it.
      {"a span backwards takes nothing", -500, 5, "01:40", "01:40"},
      {"a day backwards takes nothing", -86400, 5, "01:40", "01:40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Meter m;
    PlayerPrefs::SetInt("TestEnergy", 5);
    PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 100);
    PlayerPrefs::SetString("endGameTime_tili", ServerNow().PlusSeconds(-c.away).ToText());
    m.Open();
    EXPECT_EQ(c.count, m.tili->GetEnergyCount());
    EXPECT_EQ(c.count, PlayerPrefs::GetInt("TestEnergy", 0));
    EXPECT_EQ(c.countdown, m.tili->strTime);
    // A little over a second, so that one whole second is off the countdown when the label is
    // read.
    m.w.Pass(1.1);
    EXPECT_EQ(std::to_string(c.count) + "/20", m.count());
    EXPECT_EQ(c.countdownLater, m.countdown());
    // A later fetch (the site still says the same time) adds nothing more.
    MyNetTimer::Instance()->getServerTime();
    // If the catch-up left the old saved time in place, this answer would credit the same span
    // again.
    ASSERT_TRUE(m.w.Settle());
    EXPECT_EQ(c.count, m.tili->GetEnergyCount());
  }
}

TEST(Energy, ASavedCountdownLongerThanAPeriodIsCutToOne) {
  Meter m;
  PlayerPrefs::SetInt("TestEnergy", 5);
  PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 5000);
  // The saved time lies 30 s ahead of the server's, so nothing is credited and only the cut shows:
  // 5000 s becomes 360 s, 06:00.
  PlayerPrefs::SetString("endGameTime_tili", ServerNow().PlusSeconds(30).ToText());
  m.Open();
  EXPECT_EQ(5, m.tili->GetEnergyCount());
  EXPECT_EQ("06:00", m.tili->strTime);
}

TEST(Energy, TheCountdownReachingZeroAtNineteenFillsTheMeter) {
  Meter m;
  PlayerPrefs::SetInt("TestEnergy", 19);
  // Two seconds to go: after 1.1 s the label reads 00:01, and at 2.1 s the last point has come.
  PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 2);
  PlayerPrefs::SetString("endGameTime_tili", ServerNow().ToText());
  m.Open();
  m.w.Pass(1.1);
  EXPECT_EQ("19/20", m.count());
  EXPECT_EQ("00:01", m.countdown());
  m.w.Pass(1);
  EXPECT_EQ(20, PlayerPrefs::GetInt("TestEnergy", 0));
  m.w.tw.Step();
  EXPECT_EQ("20/20", m.count());
  EXPECT_EQ("", m.countdown());
  // The clocks are saved once a second: the server time and the countdown.
  m.w.Pass(1.5);
  // At a full meter the countdown rests at a whole period, 360 s.
  EXPECT_EQ(360, PlayerPrefs::GetInt("ExitGameEnergyTime_tili", 0));
  LocalDateTime saved;
  ASSERT_TRUE(LocalDateTime::Parse(PlayerPrefs::GetString("endGameTime_tili", ""), saved));
  // With one save a second the stored time trails the clock by 0 to 1 s; 0.5 give or take 0.6
  // covers that with a little slack.
  EXPECT_NEAR(MyNetTimer::Instance()->calculatedNetNowtime().SecondsSince(saved), 0.5, 0.6);
}

TEST(Energy, InfiniteTimeReadsFullCostsNothingAndCountsDown) {
  Meter m;
  PlayerPrefs::SetInt("TestEnergy", 4);
  m.Open();
  // The argument is in minutes: 30 gives 1800 s, and 9.5 s later the 1790.5 s left read 29:50.
  m.tili->TiliWuxian(30);
  m.w.tw.Step();
  EXPECT_EQ("Infinite", m.count());
  EXPECT_EQ("30:00", m.countdown());
  EXPECT_EQ(20, m.tili->GetEnergyCount());
  // A start during infinite time.
  m.tili->SetEnergyCount(m.tili->GetEnergyCount() - 3);
  // The call above passes 20 - 3 = 17, yet 20 is stored: a write during infinite time fills the
  // meter, whatever it held before (here 4).
  EXPECT_EQ(20, PlayerPrefs::GetInt("TestEnergy", 0));
  m.w.Pass(9.5);
  EXPECT_EQ("29:50", m.countdown());
  EXPECT_NEAR(1790.5, PlayerPrefs::GetFloat("wuxianleft", 0), 0.1);
  // It runs out; the meter is full from the free start.
  m.tili->SetWuxianLeft(-5);
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(0, PlayerPrefs::GetFloat("wuxianleft", -1));
  m.w.tw.Step();
  EXPECT_EQ("20/20", m.count());
}

TEST(Energy, WithoutATimeOnlyInfiniteTimeOrRemovedVideosReadFull) {
  struct Case {
    const char* name;
    float infinite;
    int removeAwardAd;
    int count;
  };
  const Case cases[] = {
      {"no time", 0, 0, 0},
      {"infinite time left", 600, 0, 20},
      {"videos removed by purchase", 0, 1, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Meter m(503);
    // With 2 points stored in each case, a reading of 20 or 0 cannot be the stored count showing
    // through.
    PlayerPrefs::SetInt("TestEnergy", 2);
    PlayerPrefs::SetFloat("wuxianleft", c.infinite);
    PlayerPrefs::SetInt("RemoveAwardAd", c.removeAwardAd);
    m.Open();
    EXPECT_EQ(c.count, m.tili->GetEnergyCount());
    // IsFullEnergy has to agree with the count: it may not report full while fewer than 20 points
    // are read.
    EXPECT_FALSE(m.tili->IsFullEnergy() && c.count < 20);
  }
}

// The stored count may go past 20 while the reading is capped: 19 + 30 is kept as 49 and read as
// 20, and a video adds 20, so 5 becomes 25. A refused offer leaves both points and coins as they
// were.
TEST(BuyPanel, OffersAddPointsTakeCoinsAndTellWhatStopsThem) {
  enum class Press { Coins3, Free6, Coins30, Video };
  struct Case {
    const char* name;
    bool time;  // a server time held
    int stored, coins;
    Press press;
    int storedAfter, readAfter, coinsAfter;
    const char* tip;  // the tip shown, "" for none
    bool closed;      // the panel closes itself within a second
  };
  const Case cases[] = {
      {"30 for 90 at 19", true, 19, 100, Press::Coins30, 49, 20, 10, "", true},
      {"30 at a full meter", true, 20, 100, Press::Coins30, 20, 20, 100, "TLFull", false},
      {"too few coins", true, 5, 5, Press::Coins3, 5, 5, 5, "noEnoughCoin", false},
      {"3 for 10", true, 5, 10, Press::Coins3, 8, 8, 0, "", true},
      {"6 for nothing", true, 5, 0, Press::Free6, 11, 11, 0, "", true},
      {"a video fills the meter", true, 5, 0, Press::Video, 25, 20, 0, "", true},
      {"a video at a full meter", true, 20, 0, Press::Video, 20, 20, 0, "TLFull", false},
      {"no time: nothing is sold", false, 5, 100, Press::Coins30, 5, 0, 100, "noTimeTip", false},
      {"no time: no video either", false, 5, 100, Press::Video, 5, 0, 100, "noTimeTip", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Meter m(c.time ? 200 : 503);
    // The video offers run as in the editor, where a rewarded video is granted at once.
    if (c.press == Press::Video) Device::Current().SetPlatform(PlatformKind::Editor);
    PlayerPrefs::SetInt("TestEnergy", c.stored);
    PlayerPrefs::SetString("endGameTime_tili", ServerNow().ToText());
    // With no time away and 300 s to go, no point recovers during the case, so a change in the
    // count comes from the press.
    PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 300);
    UserData::SetCoinNum(c.coins);
    BuyTiLi* panel = BuildBuyTiLiPanel(m.ui, 35);
    m.Open();
    EXPECT_FALSE(Shown("UI Root/buyTiLi")) << "hidden until a start lacks energy";
    panel->gameObject()->SetActive(true);
    m.w.Settle();
    EXPECT_EQ(c.time, Shown("UI Root/buyTiLi/offers"));
    EXPECT_EQ(!c.time, Shown("UI Root/buyTiLi/noTimeTip"));
    const char* button = c.press == Press::Coins3    ? "coinAddTL_1"
                         : c.press == Press::Free6   ? "coinAddTL_2"
                         : c.press == Press::Coins30 ? "CoinAddFullTL"
                                                     : "ADAddTL";
    if (c.time) {
      GameObject::Find(std::string("UI Root/buyTiLi/offers/") + button + "/btn")->GetComponent<UIButton>()->Click();
    } else if (c.press == Press::Video) {
      panel->ADAddTL();  // the offers are hidden: a press that still arrives changes nothing
    } else {
      panel->CoinAddFullTL();
    }
    // The noTimeTip cases expect both of these tips hidden; that tip itself was checked above
    // together with the offers.
    for (const char* tip : {"TLFull", "noEnoughCoin"})
      EXPECT_EQ(std::string(c.tip) == tip, Shown(std::string("UI Root/buyTiLi/") + tip)) << tip;
    EXPECT_EQ(c.storedAfter, PlayerPrefs::GetInt("TestEnergy", -1));
    EXPECT_EQ(c.readAfter, m.tili->GetEnergyCount());
    EXPECT_EQ(c.coinsAfter, UserData::GetCoinNum());
    m.w.Pass(0.6);
    EXPECT_EQ(!c.closed, Shown("UI Root/buyTiLi"));
  }
}

// Exactly 3 points are enough and leave 0; with 2 nothing is taken and the panel opens instead.
TEST(Replay, CostsThreePointsOrOpensTheBuyPanel) {
  struct Case {
    int stored;
    int storedAfter;
    bool loads;
  };
  const Case cases[] = {{3, 0, true}, {20, 17, true}, {2, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Meter m;
    // An empty builder will do, since only the active scene's name is checked.
    m.w.tw.world().RegisterScene("Game", [] {});
    PlayerPrefs::SetInt("TestEnergy", c.stored);
    PlayerPrefs::SetString("endGameTime_tili", ServerNow().ToText());
    PlayerPrefs::SetInt("ExitGameEnergyTime_tili", 300);
    BuyTiLi* panel = BuildBuyTiLiPanel(m.ui, 35);
    ReplayGame* replay = GameObject::Create("replay", m.ui)->AddComponent<ReplayGame>();
    replay->buyTiLi = panel->gameObject();
    m.Open();
    replay->StartGame();
    EXPECT_EQ(c.storedAfter, PlayerPrefs::GetInt("TestEnergy", -1));
    EXPECT_EQ(!c.loads, Shown("UI Root/buyTiLi"));
    // Time for the scene change to finish; after a refused start the name is still empty.
    m.w.Pass(1.2);
    EXPECT_EQ(c.loads ? "Game" : "", m.w.tw.world().activeSceneName());
  }
}

}  // namespace
