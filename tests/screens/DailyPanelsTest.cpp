// The daily rewards' panels as a player meets them, on the loopback time site: the sign-in's
// buttons and marks, the lottery wheel (its stop angle at any frame rate, the prize paid after
// the popup, a quit mid-spin), the coin shop's gifts and the gold-box meter and big box.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/UserData.h"
#include "economy/ChoujiangData.h"
#include "economy/LotteryDraw.h"
#include "economy/MyNetTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "scenes/DailyPanels.h"
#include "screens/DayReward.h"
#include "screens/DialRotate.h"
#include "screens/GetCoin.h"
#include "screens/GoldBoxUI.h"
#include "screens/LotteryCollAudio.h"
#include "screens/LotteryMe.h"
#include "tests/economy/EconomyWorld.h"

namespace {

// Seconds in a day, the unit Fetch takes to move the time site's clock on: Fetch(3 * kDay) brings
// a sign-in that began on day 1 to day 4.
constexpr long long kDay = 86400;

// False both for a hidden object and for a path that finds nothing, so a check that something is
// not shown also passes on a mistyped path. activeInHierarchy counts a hidden parent as hiding the
// child, as the player would see it.
bool Shown(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy();
}
// A missing object or label gives "(missing)" instead of a null dereference, so the comparison
// fails with a readable text. The text is read whether or not the label is shown.
std::string Label(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  UILabel* l = go ? go->GetComponent<UILabel>() : nullptr;
  return l ? l->text : "(missing)";
}
// Presses a button as a player could, so a missing or hidden one fails the test. A failed ASSERT
// in here returns from this helper alone; the calling test runs on, with the failure recorded.
void Click(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  ASSERT_NE(nullptr, go) << path;
  ASSERT_TRUE(go->activeInHierarchy()) << path;
  go->GetComponent<UIButton>()->Click();
}

// A menu's UI root on the time site, with videos granted at once (the ad front has its own
// tests; the UI-script run goes through the desktop ad host).
struct Menu {
  // The members are built before this body runs, w ahead of ui because it is declared first, so
  // the UI root is created inside a living world. The site's answer is set before the timer is
  // first asked for, which leaves no moment when the timer exists without a reply waiting.
  explicit Menu(float frameTime = 1.0f / 60) : w() {
    w.tw.SetFrameTime(frameTime);
    Device::Current().SetPlatform(PlatformKind::Editor);
    w.site.Answer(200, EconomyWorld::HttpDate(0));
    MyNetTimer::Instance();
  }
  EconomyWorld w;
  GameObject* ui = UIRoot::Create("UI Root");
};

// Follows one spin from click to payment. The prize is read from giftID and looked up in
// LotteryDraw, so the checks on wheel, popup and coins hold for whichever prize is drawn.
TEST(LotteryPanel, ASpinStopsOnItsPrizeAndPaysAfterThePopup) {
  Menu m;
  GameObject* panel = DailyPanels::BuildLottery(m.ui, 38);
  ASSERT_TRUE(m.w.Settle());
  panel->SetActive(true);
  m.w.tw.Step();
  LotteryMe* me = panel->GetComponent<LotteryMe>();
  EXPECT_EQ("3", Label("UI Root/LotteryMe/controls/leftBadge/leftTimesLabel"));
  EXPECT_FALSE(Shown("UI Root/LotteryMe/controls/Djs"));
  // Seeded right before the click, so that nothing drawn from Random during the set-up can shift
  // the spin's numbers.
  Random::InitState(3);
  Click("UI Root/LotteryMe/controls/L_Button");
  EXPECT_TRUE(me->isBusy());
  // The prize is stored at the click, before the wheel has turned, and the key is back at 0 once
  // it is paid. A spin cut short therefore leaves its prize on record.
  EXPECT_EQ(me->giftID, PlayerPrefs::GetInt("lotteryPending", 0));
  const int coins = UserData::GetCoinNum();
  m.w.Pass(1);
  EXPECT_FALSE(Shown("UI Root/LotteryMe/closeBtn"));
  EXPECT_FALSE(Shown("UI Root/LotteryMe/controls/L_Button"));
  // Called directly because closeBtn is hidden during the spin and Click would fail on it; the
  // refusal has to come from Close itself.
  me->Close();
  EXPECT_TRUE(panel->activeSelf()) << "no closing mid-spin";
  // The wheel stops within a few seconds on the prize's sector; the popup shows it.
  for (int i = 0; i < 600 && !Shown("UI Root/LotteryMe/GetMenu"); ++i) m.w.tw.Step();
  // The loop above gives up after 600 frames, which is 10 s at 1/60 s a frame, so a wheel that
  // never stops fails here instead of hanging the run.
  ASSERT_TRUE(Shown("UI Root/LotteryMe/GetMenu"));
  const LotteryPrize* prize = LotteryDraw::Row(me->giftID);
  // Compares row pointers: the sector under the pointer must be the very row that was drawn, not
  // another one with equal values.
  EXPECT_EQ(prize, LotteryDraw::SectorAt(me->dial->Angle())) << me->dial->Angle();
  EXPECT_EQ(prize->reWardT, Label("UI Root/LotteryMe/GetMenu/reWardLabel"));
  EXPECT_EQ(LotteryDraw::DegreeTitle(prize->nowDegree), Label("UI Root/LotteryMe/GetMenu/degreeNum"));
  EXPECT_TRUE(m.w.tw.LogHas("转盘停止转动"));
  EXPECT_GT(m.w.tw.LogCount("sssss"), 20) << "the pegs tick past the pointer";
  EXPECT_EQ(coins, UserData::GetCoinNum()) << "not paid before the popup has shown";
  m.w.Pass(2.6);
  EXPECT_FALSE(Shown("UI Root/LotteryMe/GetMenu"));
  EXPECT_TRUE(Shown("UI Root/LotteryMe/closeBtn"));
  EXPECT_EQ(coins + prize->coins(), UserData::GetCoinNum());
  EXPECT_NEAR(prize->infiniteSeconds(), PlayerPrefs::GetFloat("wuxianleft", 0), 5);
  EXPECT_EQ(0, PlayerPrefs::GetInt("lotteryPending", -1));
  // Three spins at the start, as the badge showed, less this one.
  EXPECT_EQ(2, ChoujiangData::Instance()->ChoujiangLeft());
}

}  // namespace

namespace {

// Each spin starts from 200 degrees in a world of its own, and only the frame time differs between
// the three runs of a target. The stop is checked against the target and then against the 60 fps
// stop.
TEST(LotteryWheel, StopsAtTheSameAngleAt30And60And120Fps) {
  for (float target : {0.0f, 33.75f + 19, 112.5f - 10, 247.5f + 9, 326.25f - 21}) {
    std::vector<float> stops;
    for (float fps : {30.0f, 60.0f, 120.0f}) {
      TestWorld tw(1.0f / fps);
      GameObject* wheel = GameObject::Create("wheel");
      DialRotate* dial = wheel->AddComponent<DialRotate>();
      dial->SetAngle(200);
      tw.Step();
      dial->StartQuan(target);
      int frames = 0;
      // The limit is 20 s of game time at any rate, 600 frames at 30 fps and 2400 at 120, so a
      // dial that never goes idle ends the loop and fails the assertion below.
      while (!dial->isIdle() && frames < 20 * int(fps)) {
        tw.Step();
        ++frames;
      }
      ASSERT_TRUE(dial->isIdle()) << fps;
      EXPECT_LT(frames / fps, 6.0f) << "a spin lasts a few seconds";
      EXPECT_GT(frames / fps, 1.5f);
      stops.push_back(dial->Angle());
      // Adding 720 keeps the value positive before fmod, and taking the smaller of off and 360 -
      // off measures the short way round. A stop at 359.9 for target 0 gives off = 359.9, and 360
      // - 359.9 = 0.1 passes.
      const float off = std::fmod(dial->Angle() - target + 720.0f, 360.0f);
      EXPECT_LT(std::min(off, 360 - off), 0.3f) << target << " at " << fps << " fps stopped at " << dial->Angle();
    }
    for (float s : stops) {
      // stops[1] is the 60 fps run. The difference wraps in the same way, so stops at 359.9 and
      // 0.1 count as 0.2 apart.
      const float d = std::fabs(s - stops[1]);
      EXPECT_LT(std::min(d, 360 - d), 0.3f) << target;
    }
  }
}

// Two worlds share one preference store: the first is destroyed while the wheel turns, the second
// stands for the next start of the game. What passes between them is that store, plus the expected
// amounts held in plain variables.
TEST(LotteryPanel, APrizeLeftMidSpinIsPaidAtTheNextStartAndTheSpinStaysUsed) {
  std::shared_ptr<MemoryPreferenceStore> kept;
  int prizeCoins = 0;
  float prizeSeconds = 0;
  {
    Menu m;
    GameObject* panel = DailyPanels::BuildLottery(m.ui, 38);
    ASSERT_TRUE(m.w.Settle());
    panel->SetActive(true);
    m.w.tw.Step();
    Click("UI Root/LotteryMe/controls/L_Button");
    m.w.Pass(0.5);
    const LotteryPrize* prize = LotteryDraw::Row(panel->GetComponent<LotteryMe>()->giftID);
    prizeCoins = prize->coins();
    prizeSeconds = float(prize->infiniteSeconds());
    EXPECT_EQ(0, UserData::GetCoinNum());
    // This shared pointer is declared outside the block, so the store outlives the Menu that is
    // destroyed at the brace below.
    kept = m.w.store;  // the window is closed mid-spin
  }
  EconomyWorld again(kept);
  // Read before ChoujiangData is asked for in the new world, so it shows what the first run had
  // saved: the spin was already taken off, 3 to 2, when the game was left.
  EXPECT_EQ(2, PlayerPrefs::GetInt("ChoujiangLeft", -1));
  // Asking for the instance is what pays the pending prize, so this call has to come before the
  // coin check.
  ChoujiangData::Instance();
  EXPECT_EQ(prizeCoins, UserData::GetCoinNum());
  // No frame runs between the payment and this read, so the tolerance can be tight; the popup test
  // lets 2.6 s pass and allows 5.
  EXPECT_NEAR(prizeSeconds, PlayerPrefs::GetFloat("wuxianleft", 0), 0.01f);
  EXPECT_EQ(2, ChoujiangData::Instance()->ChoujiangLeft());
}

}  // namespace

namespace {

// Common path prefix of the sign-in tests. Uses wrap it in std::string because two C strings
// cannot be joined with +.
const char* const kDR = "UI Root/DayReward/";

// Runs day 1's claim in three ways, each in a fresh Menu so that no claim or preference carries
// over. With videos removed the plain button and the video picture are gone, and the doubled claim
// is the one left to press.
TEST(SignInPanel, ButtonsAndMarksDayByDay) {
  struct Case {
    const char* name;
    bool removeVideos;
    bool pressDouble;
    int coinsDay1;  // what day 1's claim pays (num[0] is 20)
  };
  const Case cases[] = {
      {"plain claim", false, false, 20},
      {"doubled for a video", false, true, 40},
      {"videos removed: the doubled claim alone, no video", true, true, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Menu m;
    if (c.removeVideos) PlayerPrefs::SetInt("RemoveAwardAd", 1);
    // Not in the editor: a video needs the ad front, which this world lacks (none granted).
    Device::Current().SetPlatform(PlatformKind::Other);
    GameObject* panel = DailyPanels::BuildDayReward(m.ui, 38);
    ASSERT_TRUE(m.w.Settle());
    panel->SetActive(true);
    m.w.tw.Step();
    EXPECT_TRUE(Shown(std::string(kDR) + "redDot"));
    EXPECT_EQ(!c.removeVideos, Shown(std::string(kDR) + "buttons/GetButton1"));
    EXPECT_TRUE(Shown(std::string(kDR) + "buttons/GetButton2"));
    EXPECT_EQ(!c.removeVideos, Shown(std::string(kDR) + "buttons/GetButton2/videoPic"));
    if (c.removeVideos) {
      EXPECT_FLOAT_EQ(-350, GameObject::Find(std::string(kDR) + "buttons/GetButton2")->transform().localPosition.y);
    }
    Click(std::string(kDR) + (c.pressDouble ? "buttons/GetButton2" : "buttons/GetButton1"));
    // The press above ran with no video to be had and must have paid nothing. After the switch to
    // Editor the same button is pressed again and pays 2 * 20 = 40, which also shows that the
    // refused press did not use up the day.
    if (c.pressDouble && !c.removeVideos) {
      EXPECT_EQ(0, UserData::GetCoinNum()) << "no video ready: nothing granted";
      Device::Current().SetPlatform(PlatformKind::Editor);
      Click(std::string(kDR) + "buttons/GetButton2");
    }
    m.w.tw.Step();
    EXPECT_EQ(c.coinsDay1, UserData::GetCoinNum());
    EXPECT_TRUE(Shown(std::string(kDR) + "days/day1/Geted"));
    EXPECT_TRUE(Shown(std::string(kDR) + "buttons/Tips"));
    EXPECT_FALSE(Shown(std::string(kDR) + "buttons/GetButton2"));
    EXPECT_FALSE(Shown(std::string(kDR) + "redDot"));
  }
}

// Today's reward comes first and the missed days after it, oldest first: nowNoGetDay goes from 4
// to 2 to 3 as days 4 and 2 are claimed.
TEST(SignInPanel, ACatchUpNeedsAVideoAndMissedDaysAreMarked) {
  Menu m;
  ASSERT_TRUE(m.w.Settle());
  // Day 1 claimed, then the player comes back on day 4.
  PlayerPrefs::SetInt("dayHasGet1", 1);
  PlayerPrefs::SetInt("getTime", 1);
  PlayerPrefs::SetInt("reFreshTime", 0);
  // Day 1 plus three days is day 4, which leaves days 2 and 3 missed. The panel is built after
  // this, so it opens with the later time already known.
  ASSERT_TRUE(m.w.Fetch(3 * kDay));
  GameObject* panel = DailyPanels::BuildDayReward(m.ui, 38);
  panel->SetActive(true);
  m.w.tw.Step();
  DayReward* dr = panel->GetComponent<DayReward>();
  EXPECT_EQ(4, dr->nowNoGetDay());
  EXPECT_TRUE(Shown(std::string(kDR) + "days/day2/Missed"));
  EXPECT_TRUE(Shown(std::string(kDR) + "days/day3/Missed"));
  EXPECT_FALSE(Shown(std::string(kDR) + "days/day4/Missed"));
  Click(std::string(kDR) + "buttons/GetButton1");
  EXPECT_EQ(2, dr->nowNoGetDay());
  EXPECT_TRUE(dr->isBuQian());
  EXPECT_TRUE(Shown(std::string(kDR) + "buttons/BQButton"));
  EXPECT_FALSE(Shown(std::string(kDR) + "buttons/GetButton1"));
  // Taken after day 4's claim, so the difference below is day 2's reward alone: 30 minutes, or
  // 1800 s.
  const float before = PlayerPrefs::GetFloat("wuxianleft", 0);
  Device::Current().SetPlatform(PlatformKind::Other);
  Click(std::string(kDR) + "buttons/BQButton");
  EXPECT_FALSE(Shown(std::string(kDR) + "days/day2/Geted")) << "no video ready: nothing";
  Device::Current().SetPlatform(PlatformKind::Editor);
  Click(std::string(kDR) + "buttons/BQButton");
  EXPECT_TRUE(Shown(std::string(kDR) + "days/day2/Geted"));
  EXPECT_NEAR(30 * 60, PlayerPrefs::GetFloat("wuxianleft", 0) - before, 1);
  EXPECT_EQ(3, dr->nowNoGetDay());
}

TEST(SignInPanel, OpenedWithoutATimeItWaitsAndSetsUpWhenOneArrives) {
  Menu m;
  // Replaces the 200 answer that Menu's constructor set up, so the panel opens with no server
  // time.
  m.w.site.Answer(503, "");
  ASSERT_TRUE(m.w.Settle());
  PlayerPrefs::SetInt("dayHasGet1", 1);
  PlayerPrefs::SetInt("getTime", 1);
  PlayerPrefs::SetInt("reFreshTime", 0);
  // The cycle's first day is written by hand along with its claim, as no answer has come to supply
  // it. The fetch of kDay below then lands on the second day.
  PlayerPrefs::SetString("_firsttime", EconomyWorld::Local(2099, 11, 15, 0, 0, 0));
  GameObject* panel = DailyPanels::BuildDayReward(m.ui, 38);
  panel->SetActive(true);
  m.w.tw.Step();
  EXPECT_TRUE(Shown(std::string(kDR) + "buttons/noTimeTip"));
  EXPECT_FALSE(Shown(std::string(kDR) + "buttons/GetButton1"));
  EXPECT_FALSE(Shown(std::string(kDR) + "days/day1/Geted"));
  EXPECT_FALSE(Shown(std::string(kDR) + "redDot"));
  // The claim buttons are hidden without a time, so the method is called directly to show that it
  // refuses by itself.
  panel->GetComponent<DayReward>()->RewardBtn();
  EXPECT_EQ(0, UserData::GetCoinNum());
  EXPECT_EQ(1, PlayerPrefs::GetInt("dayHasGet1", 0)) << "the cycle's claims are kept";
  // Day 2 arrives.
  ASSERT_TRUE(m.w.Fetch(kDay));
  // The panel stays open throughout; this frame is where it picks up the new time and sets up its
  // marks and buttons.
  m.w.tw.Step();
  EXPECT_FALSE(Shown(std::string(kDR) + "buttons/noTimeTip"));
  EXPECT_TRUE(Shown(std::string(kDR) + "days/day1/Geted"));
  EXPECT_EQ(2, panel->GetComponent<DayReward>()->nowNoGetDay());
  EXPECT_TRUE(Shown(std::string(kDR) + "buttons/GetButton1"));
}

// Takes the day's three gifts, tries a fourth, moves to the next day for a fresh three, and then
// compares the gift with the coin video once videos are removed.
TEST(CoinShop, ThreeGiftsADayTheFourthRefusedAndTheCoinVideoIsAlwaysAVideo) {
  Menu m;
  GameObject* panel = DailyPanels::BuildCoinShop(m.ui, 38);
  ASSERT_TRUE(m.w.Settle());
  panel->SetActive(true);
  m.w.tw.Step();
  const std::string gift = "UI Root/GetCoin/gift/";
  EXPECT_EQ("3", Label(gift + "redDot/liBaoNum"));
  for (int i = 0; i < 3; ++i) {
    const int coins = UserData::GetCoinNum();
    Click(gift + "ADAddCoin2");
    // A gift's size varies from 6 to 19, so it is measured from the balance and then compared with
    // the label: a rise of 12 must read "+12".
    const int got = UserData::GetCoinNum() - coins;
    EXPECT_GE(got, 6);
    EXPECT_LE(got, 19);
    EXPECT_EQ("+" + std::to_string(got), Label("UI Root/GetCoin/newCoinNum"));
    m.w.tw.Step();
  }
  EXPECT_TRUE(Shown(gift + "noLibaoText"));
  EXPECT_FALSE(Shown(gift + "redDot"));
  const int coins = UserData::GetCoinNum();
  // Goes past the button to the method behind it, so the daily limit is tested whatever the button
  // shows. Both the coins and the "libao" count must stay as they were.
  panel->GetComponent<GetCoin>()->ADAddCoin2();
  EXPECT_EQ(coins, UserData::GetCoinNum()) << "the fourth gift of the day";
  EXPECT_EQ(3, PlayerPrefs::GetInt("libao", 0));
  // The next server day.
  ASSERT_TRUE(m.w.Fetch(kDay));
  m.w.tw.Step();
  EXPECT_EQ("3", Label(gift + "redDot/liBaoNum"));

  // With videos removed: the gift is granted at once, the coin video still needs a video.
  PlayerPrefs::SetInt("RemoveAwardAd", 1);
  Device::Current().SetPlatform(PlatformKind::Other);
  const int before = UserData::GetCoinNum();
  // No video can be had on this platform, so the coin video pays nothing even with videos removed,
  // while the gift below is still granted. The 10 coins come once the platform is Editor again.
  Click("UI Root/GetCoin/video/ADAddCoin");
  EXPECT_EQ(before, UserData::GetCoinNum());
  Click(gift + "ADAddCoin2");
  EXPECT_GT(UserData::GetCoinNum(), before);
  Device::Current().SetPlatform(PlatformKind::Editor);
  const int now = UserData::GetCoinNum();
  Click("UI Root/GetCoin/video/ADAddCoin");
  EXPECT_EQ(now + 10, UserData::GetCoinNum());
}

}  // namespace

namespace {

// The gold box between the medal panel and the next step, after a play that hit `won` gold
// notes.
struct GoldBox {
  // Declared first, so the world and its UI root exist before chain and next are created under
  // them, and are destroyed last.
  Menu m;
  GameObject* chain = GameObject::Create("TopUI", m.ui);
  GameObject* next = GameObject::Create("puzzle", chain);
  GoldBoxUI* g = nullptr;
  GoldBox(int stored, int won, bool waits = true) {
    // Hidden at the start, so that finding it active later proves the gold box has handed over to
    // the next step.
    next->SetActive(false);
    if (stored >= 0) PlayerPrefs::SetInt("allBoxNum", stored);
    g = DailyPanels::BuildGoldBox(chain, next, waits);
    // Set before activation, so the number won is in place when the panel starts. A negative
    // stored count above leaves "allBoxNum" unwritten.
    g->nowBoxNum = won;
    g->gameObject()->SetActive(true);
  }
  std::string P(const std::string& path) const { return "UI Root/TopUI/GoldBoxUI/" + path; }
};

// The new total is saved at once while the display still starts from the old count and fills up.
// For 8 and 5, "allBoxNum" is 13 after two frames, the label still reads 8 with the slider at 0.8,
// and after 3 s they stand at 10 and 1.0, where the meter is capped.
TEST(GoldBox, TheMeterFillsAndAFullOneOpensTheBigBox) {
  struct Case {
    const char* name;
    int stored, won;
    bool waits;
    bool passesOn;     // straight to the next step
    bool big;          // the big box opens
    const char* need;  // needBoxLabel
    int storedAfter;   // "allBoxNum" once the step is shown
  };
  const Case cases[] = {
      {"8 and 5: the big box", 8, 5, true, false, true, "0", 13},
      {"3 and 2: OK", 3, 2, true, false, false, "5", 5},
      {"no boxes: skipped", 3, 0, true, true, false, "", 3},
      {"a full meter left unpaid opens with no boxes", 10, 0, true, false, true, "0", 10},
      {"nobody to press: the boxes are kept, the step passes", 3, 2, false, true, false, "", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoldBox b(c.stored, c.won, c.waits);
    b.m.w.tw.Step(2);
    EXPECT_EQ(c.storedAfter, PlayerPrefs::GetInt("allBoxNum", -1));
    if (c.passesOn) {
      EXPECT_TRUE(b.next->activeSelf());
      EXPECT_FALSE(b.g->gameObject()->activeSelf());
      continue;
    }
    EXPECT_EQ(c.need, b.g->needBoxLabel->text);
    EXPECT_EQ(std::to_string(c.stored), Label(b.P("boxsUI/nowBoxLabel")));
    EXPECT_NEAR(c.stored * 0.1f, b.g->boxNumSlider->value(), 0.001f);
    b.m.w.Pass(3);
    EXPECT_EQ(std::to_string(std::min(10, c.stored + c.won)), b.g->nowBoxLabel->text);
    EXPECT_NEAR(std::min(10, c.stored + c.won) * 0.1f, b.g->boxNumSlider->value(), 0.001f);
    EXPECT_EQ(!c.big, Shown(b.P("BtnOK")));
    EXPECT_EQ(!c.big, Shown(b.P("boxsUI/needText")));
    b.m.w.Pass(1.1);
    EXPECT_EQ(c.big, Shown(b.P("bigBox")));
    if (!c.big) {
      Click(b.P("BtnOK"));
      EXPECT_TRUE(b.next->activeSelf());
      continue;
    }
    // Still 13 with the big box on screen. The count is cleared by the claim and not by the
    // opening, so leaving at this point loses nothing.
    EXPECT_EQ(c.storedAfter, PlayerPrefs::GetInt("allBoxNum", -1)) << "kept until paid";
    Click(b.P("bigBox/BtnOpen"));
    const int num = b.g->num;
    EXPECT_GE(num, 20);
    EXPECT_LE(num, 39);
    EXPECT_EQ(std::to_string(num), Label(b.P("BoxRewardParent/BoxReward0/getNumLable")));
    Click(b.P("BoxRewardParent/getBtn"));
    EXPECT_EQ(num, UserData::GetCoinNum());
    // Payment sets the meter to 0 rather than taking 10 off: from 13 boxes the extra 3 are not
    // carried over.
    EXPECT_EQ(0, PlayerPrefs::GetInt("allBoxNum", -1));
    b.m.w.Pass(2.1);
    EXPECT_TRUE(b.next->activeSelf());
    // The coins came with the click itself; after the 2.1 s in which the step passes on, the
    // balance must be unchanged, so the reward is not paid a second time.
    EXPECT_EQ(num, UserData::GetCoinNum());
  }
}

// The doubled button pays in all three cases. Unlike the sign-in's, which grants nothing when no
// video is ready, this one falls back to the plain reward, clears the meter and passes on.
TEST(GoldBox, TheDoubledReward) {
  struct Case {
    const char* name;
    PlatformKind platform;  // Editor: the video is granted; Other: none is ready
    bool removeVideos;
    int multiple;  // of num paid
    bool plainShown;
  };
  const Case cases[] = {
      {"video granted: twice", PlatformKind::Editor, false, 2, true},
      {"no video: the plain reward once", PlatformKind::Other, false, 1, true},
      {"videos removed: twice at once, no plain offer", PlatformKind::Other, true, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 9 and 1 make exactly 10, the smallest total that opens the big box.
    GoldBox b(9, 1);
    if (c.removeVideos) PlayerPrefs::SetInt("RemoveAwardAd", 1);
    // The constructor has already activated the panel, before the preference above was written.
    // Switching it off and on runs its activation again with videos removed in force.
    b.g->gameObject()->SetActive(false);
    b.g->gameObject()->SetActive(true);
    // Has to follow the construction of b, because Menu's constructor sets the platform to Editor.
    Device::Current().SetPlatform(c.platform);
    b.m.w.Pass(5);
    ASSERT_TRUE(Shown(b.P("bigBox")));
    Click(b.P("bigBox/BtnOpen"));
    const int num = b.g->num;
    EXPECT_EQ(c.plainShown, Shown(b.P("BoxRewardParent/getBtn")));
    Click(b.P("BoxRewardParent/getDoubleBtn"));
    b.m.w.Pass(2.1);
    // With num at 25 this expects 50 for a granted video or removed videos, and 25 when no video
    // is ready.
    EXPECT_EQ(c.multiple * num, UserData::GetCoinNum());
    EXPECT_EQ(0, PlayerPrefs::GetInt("allBoxNum", -1));
    EXPECT_TRUE(b.next->activeSelf());
  }
}

}  // namespace
