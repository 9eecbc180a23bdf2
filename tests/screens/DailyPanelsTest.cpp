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
#include "scenes/DailyPanels.h"
#include "screens/DayReward.h"
#include "screens/DialRotate.h"
#include "screens/GetCoin.h"
#include "screens/LotteryCollAudio.h"
#include "screens/LotteryMe.h"
#include "tests/economy/EconomyWorld.h"

namespace {

constexpr long long kDay = 86400;

bool Shown(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  return go && go->activeInHierarchy();
}
std::string Label(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  UILabel* l = go ? go->GetComponent<UILabel>() : nullptr;
  return l ? l->text : "(missing)";
}
void Click(const std::string& path) {
  GameObject* go = GameObject::Find(path);
  ASSERT_NE(nullptr, go) << path;
  ASSERT_TRUE(go->activeInHierarchy()) << path;
  go->GetComponent<UIButton>()->Click();
}

// A menu's UI root on the time site, with videos granted at once (the ad front has its own
// tests; the UI-script run goes through the desktop ad host).
struct Menu {
  explicit Menu(float frameTime = 1.0f / 60) : w() {
    w.tw.SetFrameTime(frameTime);
    Device::Current().SetPlatform(PlatformKind::Editor);
    w.site.Answer(200, EconomyWorld::HttpDate(0));
    MyNetTimer::Instance();
  }
  EconomyWorld w;
  GameObject* ui = UIRoot::Create("UI Root");
};

TEST(LotteryPanel, ASpinStopsOnItsPrizeAndPaysAfterThePopup) {
  Menu m;
  GameObject* panel = DailyPanels::BuildLottery(m.ui, 38);
  ASSERT_TRUE(m.w.Settle());
  panel->SetActive(true);
  m.w.tw.Step();
  LotteryMe* me = panel->GetComponent<LotteryMe>();
  EXPECT_EQ("3", Label("UI Root/LotteryMe/controls/leftBadge/leftTimesLabel"));
  EXPECT_FALSE(Shown("UI Root/LotteryMe/controls/Djs"));
  Random::InitState(3);
  Click("UI Root/LotteryMe/controls/L_Button");
  EXPECT_TRUE(me->isBusy());
  EXPECT_EQ(me->giftID, PlayerPrefs::GetInt("lotteryPending", 0));
  const int coins = UserData::GetCoinNum();
  m.w.Pass(1);
  EXPECT_FALSE(Shown("UI Root/LotteryMe/closeBtn"));
  EXPECT_FALSE(Shown("UI Root/LotteryMe/controls/L_Button"));
  me->Close();
  EXPECT_TRUE(panel->activeSelf()) << "no closing mid-spin";
  // The wheel stops within a few seconds on the prize's sector; the popup shows it.
  for (int i = 0; i < 600 && !Shown("UI Root/LotteryMe/GetMenu"); ++i) m.w.tw.Step();
  ASSERT_TRUE(Shown("UI Root/LotteryMe/GetMenu"));
  const LotteryPrize* prize = LotteryDraw::Row(me->giftID);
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
  EXPECT_EQ(2, ChoujiangData::Instance()->ChoujiangLeft());
}

}  // namespace

namespace {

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
      while (!dial->isIdle() && frames < 20 * int(fps)) {
        tw.Step();
        ++frames;
      }
      ASSERT_TRUE(dial->isIdle()) << fps;
      EXPECT_LT(frames / fps, 6.0f) << "a spin lasts a few seconds";
      stops.push_back(dial->Angle());
      const float off = std::fmod(dial->Angle() - target + 720.0f, 360.0f);
      EXPECT_LT(std::min(off, 360 - off), 0.3f) << target << " at " << fps << " fps stopped at " << dial->Angle();
    }
    for (float s : stops) {
      const float d = std::fabs(s - stops[1]);
      EXPECT_LT(std::min(d, 360 - d), 0.3f) << target;
    }
  }
}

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
    kept = m.w.store;  // the window is closed mid-spin
  }
  EconomyWorld again(kept);
  EXPECT_EQ(2, PlayerPrefs::GetInt("ChoujiangLeft", -1));
  ChoujiangData::Instance();
  EXPECT_EQ(prizeCoins, UserData::GetCoinNum());
  EXPECT_NEAR(prizeSeconds, PlayerPrefs::GetFloat("wuxianleft", 0), 0.01f);
  EXPECT_EQ(2, ChoujiangData::Instance()->ChoujiangLeft());
}

}  // namespace
