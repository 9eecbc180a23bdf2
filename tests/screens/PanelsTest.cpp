// The panels around a play as a player meets them: the out-of-health revive offer, the
// gold-sword and double-health offers before the countdown, the medal panel of the result chain, and the
// helpers behind the medals and the speed control.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/PlaySession.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/BuyDoubleHP.h"
#include "screens/HitErrorGraph.h"
#include "screens/MedalControl.h"
#include "screens/Recover.h"
#include "screens/UseSword.h"
#include "screens/UserSetSpeed.h"
#include "tests/play/PlayFixture.h"

namespace {

// A play of the fixture's song: notes every quarter second on the left lane, nobody pressing.
struct Play {
  PlayFixture f;
  // `playsBefore`: plays of the song and difficulty before this one.
  explicit Play(bool endless = false, const std::string& owned = "", bool offerWaits = false, int stars = 3,
                int song = 1, int playsBefore = 0) {
    ChartSpec chart;
    // Note i sits at 48000 + i * 12000 samples. At 48 samples per millisecond the first falls at 1
    // s and the last, i = 39, at sample 516000, which is 10.75 s.
    for (int i = 0; i < 40; ++i) chart.elect.push_back({48000 + i * 12000, 48000 + i * 12000, 1});
    chart.withLong = false;
    f.WriteChart(chart);
    f.SetTableRow(stars);
    // Videos are granted at once, as in the editor (the ad front has its own tests).
    Device::Current().SetPlatform(PlatformKind::Editor);
    // The flag a purchase stores.
    if (!owned.empty()) f.memoryStore()->SetInt(owned, 1);
    // With no earlier plays the key stays absent instead of holding a 0, as on a player's first
    // start of the song.
    if (playsBefore) f.memoryStore()->SetInt("LevelFirstIn" + std::to_string(song) + "easy", playsBefore);
    auto session = std::make_shared<PlaySession>();
    session->offersWait = offerWaits;
    f.UseSession(session);
    FixedData::PerfectNum = 0.45f;  // as a gold-sword play before this one left it
    // The start comes last: the chart, the stored flags, the session and the stale PerfectNum have
    // to be in place when the play opens, because the tests check what it makes of them.
    f.Start(song, "d1", endless);
  }
  RhythmGameController& c() { return f.controller(); }
  PlayState& s() { return f.controller().state(); }
  // Looks the panel up on every call and dereferences the result unchecked, so it may be called
  // just while the Game scene with its "GameOver" object is loaded.
  Recover& recover() { return *GameObject::Find("UI Root")->FindChild("GameOver")->GetComponent<Recover>(); }
  // A missing object and a hidden one both give false. An expectation of false therefore says
  // nothing about whether the path exists; an expectation of true needs the object and its parents
  // active.
  static bool Shown(const std::string& path) {
    GameObject* go = GameObject::Find("UI Root")->FindChild(path);
    return go && go->activeInHierarchy();
  }
  // Reads the label whether or not it is visible, so a test that cares about visibility checks
  // Shown as well. The object at the path must carry a UILabel; the fallback text covers just a
  // missing object.
  static std::string Text(const std::string& path) {
    GameObject* go = GameObject::Find("UI Root")->FindChild(path);
    return go ? go->GetComponent<UILabel>()->text : "(missing)";
  }
  // Plays on into the music, then health runs out with these checkpoints.
  void Fail(bool ss, bool sss, float progress = 0.6f) {
    f.tw.StepSeconds(4.5);
    // The state is written after the stepping, since a running play moves gameProgress on by
    // itself and would overwrite a value set earlier.
    s().has_ss = ss;
    s().has_sss = sss;
    // The SS checkpoint's share of the song, which the revive button shows as a percentage: 0.4
    // becomes "40%".
    s().ss_BestProgress = 0.4f;
    s().sss_BestProgress = 0.25f;
    // The sample a level-mode SS revive has to return to; the revive test compares
    // recoverPointSample with this number.
    s().recoverPointSampleSS = 200000;
    s().gameProgress = progress;
    s().hp = 0;
    // Called directly so that the loss of the last health point is handled at once, without
    // waiting for a missed note to trigger it.
    c().UpdateHP();
  }
};

TEST(Revive, TheOfferFollowsTheCheckpointsAndTheMode) {
  struct Case {
    bool endless, ss, sss;
    bool offer, ssButton, ssDim, sssButton, sssDim, level;
  };
  // A level play with no checkpoint gets no offer. With SS alone, the SS button is live and the
  // SSS one dimmed; with both, both are live. Endless is offered a revive without any checkpoint,
  // and shows the WJ part in place of the two level buttons.
  const Case cases[] = {
      {false, false, false, false, false, false, false, false, false},
      {false, true, false, true, true, false, false, true, true},
      {false, true, true, true, true, false, true, false, true},
      {true, false, false, true, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    Play p(k.endless);
    p.Fail(k.ss, k.sss);
    ASSERT_TRUE(Play::Shown("GameOver/gameOverText")) << "the caption comes first";
    EXPECT_FALSE(Play::Shown("GameOver/recover"));
    // 0.9 s and then 0.2 s more put the two checks on either side of the one-second caption: at
    // 0.9 s the play still runs, at 1.1 s it has either ended or begun its countdown at "4".
    p.f.tw.StepSeconds(0.9);
    EXPECT_EQ(p.f.center().GameState, 1);
    p.f.tw.StepSeconds(0.2);
    SCOPED_TRACE(std::to_string(k.endless) + std::to_string(k.ss) + std::to_string(k.sss));
    if (!k.offer) {
      EXPECT_EQ(p.f.center().GameState, 2) << "no checkpoint: the play ends after 1 s";
      EXPECT_FALSE(Play::Shown("GameOver/recover/countDown/Num")) << "and shows no countdown";
      EXPECT_FALSE(Play::Shown("GameOver"));
      continue;
    }
    EXPECT_EQ(p.f.center().GameState, 1);
    EXPECT_TRUE(Play::Shown("GameOver/recover/countDown/Num"));
    EXPECT_EQ(Play::Text("GameOver/recover/countDown/Num"), "4");
    // The live button and its dimmed twin are separate objects, so each is checked by itself; in
    // endless mode neither of the pair may show.
    EXPECT_EQ(Play::Shown("GameOver/recover/button_ss"), k.ssButton);
    EXPECT_EQ(Play::Shown("GameOver/recover/button_ss2"), k.ssDim);
    EXPECT_EQ(Play::Shown("GameOver/recover/button_sss"), k.sssButton);
    EXPECT_EQ(Play::Shown("GameOver/recover/button_sss2"), k.sssDim);
    EXPECT_EQ(Play::Shown("GameOver/recover/t"), k.level);
    EXPECT_EQ(Play::Shown("GameOver/recover/WJ"), !k.level);
    EXPECT_EQ(Play::Shown("GameOver/recover/progress"), k.level);
    if (k.ss) {
      EXPECT_EQ(Play::Text("GameOver/recover/button_ss/SS_Lable"), "40%");
    }
    // Without the removal of videos, the level revives are videos.
    if (k.level) {
      EXPECT_TRUE(Play::Shown("GameOver/recover/button_ss/buyBtn_AD_SS"));
      EXPECT_FALSE(Play::Shown("GameOver/recover/button_ss/buyBtn_coin_SS"));
    }
  }
}

TEST(Revive, TheCountdownEndsThePlayExactlyOnce) {
  Play p;
  p.Fail(true, false);
  // One second of caption and five of countdown, 4 down to 0, make six. At 5.9 s the label reads
  // "0" and the play is still alive; at 6.1 s it is over.
  p.f.tw.StepSeconds(5.9);
  EXPECT_EQ(p.f.center().GameState, 1);
  EXPECT_EQ(Play::Text("GameOver/recover/countDown/Num"), "0");
  p.f.tw.StepSeconds(0.2);
  EXPECT_EQ(p.f.center().GameState, 2);
  EXPECT_FALSE(Play::Shown("GameOver"));
  // Runs well past the length of the whole countdown, so a timer left running would have logged a
  // second end by now.
  p.f.tw.StepSeconds(8);
  EXPECT_EQ(p.f.tw.LogCount("GAME OVER!"), 1);
}

TEST(Revive, CoinsAndVideosReviveToSixOfSixInBothModes) {
  struct Case {
    bool endless;
    bool coins;
    int balance;
    bool revived;
  };
  // A coin revive costs 20: 25 coins leave 5, while 19 is one short and must leave both the
  // balance and the offer as they were. The video rows start from 0 coins to show that no balance
  // is needed.
  const Case cases[] = {{false, false, 0, true}, {false, true, 25, true}, {true, false, 0, true},
                        {true, true, 25, true},  {true, true, 19, false}, {false, true, 19, false}};
  for (const Case& k : cases) {
    // Level-mode coin revives are offered to players who removed the videos.
    Play p(k.endless, k.coins && !k.endless ? "RemoveAwardAd" : "");
    SCOPED_TRACE(std::to_string(k.endless) + " coins " + std::to_string(k.coins) + " " + std::to_string(k.balance));
    UserData::SetCoinNum(k.balance);
    // Twelve differs from the six a revive gives, so the checks below can tell a reset maximum
    // from one left alone.
    p.s().AllHP = 12;  // a double-health play
    p.Fail(true, false);
    // Past the one-second caption but early in the countdown, so the buttons are up and the play
    // has not yet ended.
    p.f.tw.StepSeconds(1.2);
    const std::string button = k.endless ? (k.coins ? "WJ/WJ_Coin" : "WJ/WJ_AD")
                                         : (k.coins ? "button_ss/buyBtn_coin_SS" : "button_ss/buyBtn_AD_SS");
    ASSERT_TRUE(Play::Shown("GameOver/recover/" + button));
    Recover& r = p.recover();
    if (k.endless)
      k.coins ? r.WJ_Coin() : r.WJ_AD();
    else
      k.coins ? r.coin_ss() : r.AD_ss();
    p.f.tw.Step(2);
    if (!k.revived) {
      EXPECT_TRUE(Play::Shown("GameOver/recover/noEnoughCoin"));
      EXPECT_EQ(UserData::GetCoinNum(), k.balance) << "nothing spent";
      EXPECT_TRUE(Play::Shown("GameOver/recover"));
      continue;
    }
    EXPECT_FALSE(Play::Shown("GameOver"));
    EXPECT_EQ(p.s().hp, 6);
    EXPECT_EQ(p.s().AllHP, 6);
    EXPECT_EQ(Play::Text("Top/HPUI/HPNum"), "6");
    EXPECT_EQ(UserData::GetCoinNum(), k.coins ? k.balance - 20 : k.balance);
    EXPECT_FALSE(p.c().isPauseState) << "the play goes on";
    // Only level plays are held to a sample here, the 200000 that Fail put in
    // recoverPointSampleSS.
    EXPECT_EQ(p.c().recoverPointSample, k.endless ? p.c().recoverPointSample : 200000);
    // About 4.8 s of the countdown were left when the revive came, so 8 s takes the play past the
    // moment the countdown would have ended it.
    p.f.tw.StepSeconds(8);
    EXPECT_EQ(p.f.center().GameState, 1) << "a revived play's old countdown ends nothing";
  }
}

TEST(GoldSword, CoinsVideoAndThePermanentSword) {
  struct Case {
    const char* how;  // "coin", "video", "owned", "poor", "start"
    int balance, after, allHP;
    float perfect;
    bool started, gold;
  };
  // The sword costs 66 coins: 70 leaves 4, and 65 is one short. With the sword come 12 health and
  // a PerfectNum of 0.45; without it the play has 6 and 0.52. An owned sword applies both at once
  // yet still waits for the player to start.
  const Case cases[] = {{"coin", 70, 4, 12, 0.45f, true, true},
                        {"video", 10, 10, 12, 0.45f, true, true},
                        {"owned", 10, 10, 12, 0.45f, false, true},
                        {"poor", 65, 65, 6, 0.52f, false, false},
                        {"start", 70, 70, 6, 0.52f, true, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    const std::string how = k.how;
    Play p(false, how == "owned" ? "goldSwordGift" : "", /*offerWaits=*/true);
    UserData::SetCoinNum(k.balance);
    p.f.tw.Step(2);
    UseSword& sword = *GameObject::Find("UI Root")->FindChild("MainUI/UseSword")->GetComponent<UseSword>();
    EXPECT_EQ(p.f.center().GameState, 0) << "the offer waits for the player";
    // The "owned" row calls nothing, so its health, window and gold blade must come from the panel
    // reading the stored flag.
    if (how == "coin") sword.CoinSword();
    if (how == "video") sword.ADSword();
    if (how == "poor") sword.CoinSword();
    if (how == "start") sword.StartPlain();
    p.f.tw.Step(2);
    EXPECT_EQ(UserData::GetCoinNum(), k.after);
    EXPECT_EQ(p.s().AllHP, k.allHP);
    EXPECT_EQ(p.s().hp, k.allHP);
    // Play set this to 0.45 before the start, so 0.52 in the rows without a sword shows that the
    // old value was reset and not carried over.
    EXPECT_FLOAT_EQ(float(FixedData::PerfectNum), k.perfect);
    EXPECT_EQ(p.f.center().GameState, k.started ? 1 : 0);
    EXPECT_EQ(Play::Shown("MainUI"), !k.started);
    EXPECT_EQ(Play::Shown("MainUI/UseSword/noEnoughCoin"), how == "poor");
    EXPECT_EQ(Play::Shown("MainUI/UseSword/ymdLabel"), how == "owned");
    GameObject* gold = GameObject::Find("Lane1")->FindChild("Sword/Pivot/Sword1");
    EXPECT_EQ(gold->activeSelf(), k.gold);
    if (k.gold) {
      // The default of 0 lies outside the two accepted values, so a key that was never written
      // fails the check.
      const int colours = PlayerPrefs::GetInt("nowBoxColorID", 0);
      EXPECT_TRUE(colours == 1 || colours == 2);
      // A second purchase doubles nothing and costs nothing.
      sword.CoinSword();
      EXPECT_EQ(p.s().AllHP, 12);
      EXPECT_EQ(UserData::GetCoinNum(), k.after);
    }
  }
}

TEST(GoldSword, TheTaskHintFollowsTheStarsAndTheMode) {
  // The last pair has an empty hint, which equals none of the names s2 to s10, so the loop then
  // expects every one of them hidden.
  const std::pair<int, const char*> cases[] = {{2, "s2"}, {6, "s6"}, {10, "s10"}, {1, ""}};
  for (const auto& [stars, hint] : cases) {
    Play p(false, "", true, stars);
    p.f.tw.Step(2);
    for (int i = 2; i <= 10; ++i) {
      const std::string name = "s" + std::to_string(i);
      EXPECT_EQ(Play::Shown("MainUI/UseSword/task/" + name), name == hint) << stars << " stars, " << name;
    }
    EXPECT_TRUE(Play::Shown("MainUI/UseSword/task/t_level"));
  }
  Play wj(true, "", true);
  wj.f.tw.Step(2);
  EXPECT_TRUE(Play::Shown("MainUI/UseSword/task/t_WJ"));
  EXPECT_FALSE(Play::Shown("MainUI/UseSword/task/t_level"));
  EXPECT_TRUE(Play::Shown("MainUI/WJ"));
  EXPECT_FALSE(Play::Shown("MainUI/Level_UI"));
}

TEST(PrePlayOffer, TheDoubleHealthPanelComesOnEveryOtherPlayOfASong) {
  struct Case {
    int playsBefore;
    bool endless;
    const char* owned;
    bool doubleHP;
  };
  // An odd number of earlier plays brings the double-health panel, an even one the sword panel.
  // The last two rows use 1, which would bring double health, and show that endless mode and an
  // owned sword each override it.
  const Case cases[] = {{0, false, "", false}, {1, false, "", true}, {2, false, "", false},
                        {3, false, "", true},  {1, true, "", false}, {1, false, "goldSwordGift", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.playsBefore) + " plays before, endless " + std::to_string(k.endless) + " " + k.owned);
    Play p(k.endless, k.owned, /*offerWaits=*/true, 3, 1, k.playsBefore);
    p.f.tw.Step(2);
    EXPECT_EQ(Play::Shown("MainUI/BuyDoubleHP"), k.doubleHP);
    // Exactly one of the two panels may be up, so this is the strict opposite of the line before.
    EXPECT_EQ(Play::Shown("MainUI/UseSword"), !k.doubleHP);
    EXPECT_EQ(p.f.center().GameState, 0) << "either waits for the player";
  }
}

TEST(DoubleHealth, CoinsVideoNotEnoughAndStart) {
  struct Case {
    const char* how;  // "coin", "video", "poor", "start"
    int balance, after, allHP;
    bool started;
    const char* log;
  };
  // Double health costs 50 coins: 70 leaves 20, and 49 is one short. The video leaves its 10 coins
  // alone, and a plain start keeps 6 health.
  const Case cases[] = {{"coin", 70, 20, 12, true, "钻石 开局 双倍血"},
                        {"video", 10, 10, 12, true, "广告 开局 双倍血"},
                        {"poor", 49, 49, 6, false, ""},
                        {"start", 70, 70, 6, true, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.how);
    const std::string how = k.how;
    // One earlier play is what makes this panel come up instead of the sword's.
    Play p(false, "", /*offerWaits=*/true, 3, 1, 1);
    // Set before the first steps, because the panel prints the balance in its coin label.
    UserData::SetCoinNum(k.balance);
    p.f.tw.Step(2);
    BuyDoubleHP& hp = *GameObject::Find("UI Root")->FindChild("MainUI/BuyDoubleHP")->GetComponent<BuyDoubleHP>();
    EXPECT_EQ(Play::Text("MainUI/BuyDoubleHP/addHPNum"), "+6");
    EXPECT_EQ(Play::Text("MainUI/BuyDoubleHP/coin/coin_num"), std::to_string(k.balance));
    if (how == "coin" || how == "poor") hp.CoinHp();
    if (how == "video") hp.ADHP();
    if (how == "start") hp.StartPlain();
    p.f.tw.Step(2);
    EXPECT_EQ(UserData::GetCoinNum(), k.after);
    EXPECT_EQ(p.s().AllHP, k.allHP);
    EXPECT_EQ(p.s().hp, k.allHP);
    EXPECT_FLOAT_EQ(float(FixedData::PerfectNum), 0.52f) << "no gold sword on this play";
    EXPECT_EQ(p.f.center().GameState, k.started ? 1 : 0);
    EXPECT_EQ(Play::Shown("MainUI"), !k.started);
    EXPECT_EQ(Play::Shown("MainUI/BuyDoubleHP/noEnoughCoin"), how == "poor");
    // Rows with an empty text expect no purchase, so there is no log line to count.
    if (*k.log) {
      EXPECT_EQ(p.f.tw.LogCount(k.log), 1);
    }
    EXPECT_FALSE(GameObject::Find("Lane1")->FindChild("Sword/Pivot/Sword1")->activeSelf());
    // A second purchase after the start costs nothing.
    hp.CoinHp();
    // The "start" row matters most here: its 70 coins would cover the price of 50, so an unchanged
    // balance shows that the running play no longer sells.
    EXPECT_EQ(UserData::GetCoinNum(), k.after);
    if (!k.started) continue;
    if (k.allHP == 12) {
      // Out of health later: a revive brings 6 of 6, not 12.
      p.Fail(true, false);
      p.f.tw.StepSeconds(1.2);
      p.recover().AD_ss();
      p.f.tw.Step(2);
      EXPECT_EQ(p.s().hp, 6);
      EXPECT_EQ(p.s().AllHP, 6);
      EXPECT_EQ(Play::Text("Top/HPUI/HPNum"), "6");
    }
  }
}

TEST(DoubleHealth, TheTaskHintFollowsTheStars) {
  // Three, four and five stars give s1, s2 and s3; the rows with 2 and 6 sit just outside that
  // range and expect no hint.
  const std::pair<int, const char*> cases[] = {{3, "s1"}, {4, "s2"}, {5, "s3"}, {6, ""}, {2, ""}};
  for (const auto& [stars, hint] : cases) {
    Play p(false, "", true, stars, 1, 1);
    p.f.tw.Step(2);
    for (const char* name : {"s1", "s2", "s3"})
      EXPECT_EQ(Play::Shown(std::string("MainUI/BuyDoubleHP/task/") + name), std::string(name) == hint)
          << stars << " stars, " << name;
  }
}

TEST(DoubleHealth, AsARevivePanelItRefillsToSix) {
  struct Case {
    bool video;
    int balance, after;
    bool refilled;
    const char* log;
  };
  // The revive costs 50 coins as well: 60 leaves 10, 40 is refused, and the video works with an
  // empty purse.
  const Case cases[] = {
      {false, 60, 10, true, "钻石 复活"}, {true, 0, 0, true, "广告 复活 "}, {false, 40, 40, false, ""}};
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.video) + " " + std::to_string(k.balance));
    Play p;
    p.f.tw.StepSeconds(4.5);
    GameObject* go = GameObject::Create("Revive");
    GameObject* bar = GameObject::Create("bar", go);
    GameObject* closes = GameObject::Create("buttons", go);
    GameObject* poor = GameObject::Create("poor", go);
    UILabel* per = GameObject::Create("per", go)->AddComponent<UILabel>();
    // The object stays off while the component is added and its references are filled in, so that
    // it first becomes active with all of them set.
    go->SetActive(false);
    BuyDoubleHP* hp = go->AddComponent<BuyDoubleHP>();
    hp->rhy = &p.c();
    hp->isRecover = true;
    hp->HPSlider = &bar->transform();
    hp->close_ = {closes};
    hp->noEnoughCoin = poor;
    hp->PerLabel = per;
    hp->recoverUI = go;
    go->SetActive(true);
    p.f.tw.Step(1);
    p.c().PauseMusic();  // out of health, the music stopped at 60% of the song
    // Neither 2 nor 12 equals 6, so a refill and a refusal leave clearly different values: 6 of 6
    // against 2 of 12.
    p.s().hp = 2;
    p.s().AllHP = 12;
    p.s().gameProgress = 0.6f;
    UserData::SetCoinNum(k.balance);
    k.video ? hp->ADHP() : hp->CoinHp();
    p.f.tw.Step(2);
    // At a progress of 0.6 the label shows 41, one above the 40 percent left to play. The refused
    // row expects the same text, so the label does not depend on the payment.
    EXPECT_EQ(per->text, "41%");
    EXPECT_EQ(UserData::GetCoinNum(), k.after);
    EXPECT_EQ(p.s().hp, k.refilled ? 6 : 2);
    EXPECT_EQ(p.s().AllHP, k.refilled ? 6 : 12);
    EXPECT_EQ(closes->activeSelf(), !k.refilled);
    EXPECT_EQ(poor->activeSelf(), !k.refilled);
    if (k.refilled) {
      EXPECT_FLOAT_EQ(bar->transform().localScale.x, 0.3f);
      EXPECT_EQ(p.f.tw.LogCount(k.log), 1);
    }
    EXPECT_EQ(p.f.center().GameState, 1) << "a revive panel starts nothing";
    // recoverUI was set to the panel's own object, so closing has to switch that object off, after
    // a refill and after a refusal alike.
    hp->CloseUI();
    EXPECT_FALSE(go->activeSelf());
  }
}

TEST(Medals, ThresholdsAndNames) {
  // The lower bounds are inclusive: 98, 99, 99.5, 99.8 and 100 each open a new code, while 97.99
  // and 99.79 still fall below the next one. Anything above 100 stays at J3.
  const std::pair<float, const char*> cases[] = {{97.99f, ""},   {98, "T"},     {99, "Y"},   {99.5f, "J1"},
                                                 {99.79f, "J1"}, {99.8f, "J2"}, {100, "J3"}, {101, "J3"}};
  for (const auto& [p, code] : cases) EXPECT_EQ(MedalControl::CodeFor(p), code) << p;
  // The second argument picks the expert names, which carry their own prefix; the code alone does
  // not tell the two sets apart.
  EXPECT_EQ(MedalControl::NameFor("J2", false), "Gold Medal");
  EXPECT_EQ(MedalControl::NameFor("T", true), "专家 青铜勋章");
  EXPECT_EQ(MedalControl::NameFor("Y", true), "专家 白银勋章");
}

TEST(Medals, ThePanelAwardsOnTheTierAndReplacesTheStoredMedal) {
  struct Case {
    int stars;
    const char* diff;
    float percent;
    bool pass, endless;
    const char* stored;  // before
    const char* key;
    const char* after;  // "" : nothing stored
    const char* label;
  };
  // A 3-star song awards on d2 but not on d1. A 6-star song awards on both, with d2 stored under
  // the separate Exp key. The third row replaces a stored J3 with a lower T, so the latest medal
  // wins, not the best. Failed and endless plays earn nothing even at 100.
  const Case cases[] = {
      {3, "d2", 98.0f, true, false, "", "NowLevelMedal1", "T", "Bronze Medal"},
      {3, "d2", 100.0f, true, false, "", "NowLevelMedal1", "J3", "Gold Medal"},
      {3, "d2", 98.5f, true, false, "J3", "NowLevelMedal1", "T", "Bronze Medal"},
      {3, "d2", 97.99f, true, false, "", "NowLevelMedal1", "", ""},
      {3, "d1", 100.0f, true, false, "", "NowLevelMedal1", "", ""},
      {6, "d1", 99.2f, true, false, "", "NowLevelMedal1", "Y", "Silver Medal"},
      {6, "d2", 99.6f, true, false, "", "NowLevelMedalExp1", "J1", "专家 黄金勋章"},
      {3, "d2", 100.0f, false, false, "", "NowLevelMedal1", "", ""},
      {3, "d2", 100.0f, false, true, "", "NowLevelMedal1", "", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.stars) + k.diff + " " + std::to_string(k.percent) + " stored " + k.stored);
    PlayFixture f;
    ChartSpec chart;
    f.WriteChart(chart);
    f.SetTableRow(k.stars);
    f.Start(1, k.diff, k.endless);
    if (*k.stored) PlayerPrefs::SetString(k.key, k.stored);
    PlayState& s = f.controller().state();
    s.isPass = k.pass;
    s.PerGradeNum = k.percent;
    // Ends the song directly with the pass flag and percentage set by hand, so the medal step is
    // reached without playing a note.
    f.center().MusicEnd();
    f.tw.Step(3);
    // The panel is expected when a medal is earned and its code differs from the stored one.
    const bool shown = *k.after && std::string(k.after) != k.stored;
    GameObject* panel = GameObject::Find("UI Root")->FindChild("TopUI/medal");
    EXPECT_EQ(panel->FindChild("GetMedalAnm")->activeInHierarchy(), shown);
    // When no medal is earned, the key must still hold what was there before.
    EXPECT_EQ(PlayerPrefs::GetString(k.key, ""), *k.after ? k.after : k.stored);
    if (!shown) {
      EXPECT_FALSE(panel->activeSelf()) << "the chain went on";
      continue;
    }
    EXPECT_EQ(panel->FindChild("GetMedalAnm/medal_Label")->GetComponent<UILabel>()->text, k.label);
    EXPECT_EQ(panel->FindChild("GetMedalAnm/hardWing2")->activeSelf(), std::string(k.after) == "J3");
    // The medal panel holds the chain until this call, after which the result panel comes up.
    panel->GetComponent<MedalControl>()->SetNextStep();
    f.tw.Step(3);
    EXPECT_TRUE(GameObject::Find("UI Root")->FindChild("TopUI/JieSuan")->activeInHierarchy()) << "the result follows";
  }
}

TEST(SpeedControl, FreeOnSongsOneToThreeBoughtForTwoHundredOthersForcedToOne) {
  TestWorld tw;
  auto store = std::make_shared<MemoryPreferenceStore>();
  tw.world().SetService<PreferenceStore>(store);
  GameObject* go = GameObject::Create("speed");
  UserSetSpeed* speed = go->AddComponent<UserSetSpeed>();
  tw.Step(1);
  struct Case {
    int song;
    int coins;
    bool buy;
    float value, stored;
    int coinsAfter;
  };
  // The rows share one store and run in order. Song 5 is first forced to 1.0, then bought: 250 -
  // 200 = 50. On songs 5 and 7 a control value of 0.5 gives speed 1.0 and 1 gives 1.1. On song 9,
  // 150 coins do not cover the price, so a value of 1 still stores 1.0.
  const Case cases[] = {{3, 0, false, 1.0f, 1.1f, 0},     {5, 500, false, 0.0f, 1.0f, 500},
                        {5, 250, true, 0.5f, 1.0f, 50},   {7, 250, true, 1.0f, 1.1f, 50},
                        {8, 250, false, 0.0f, 1.0f, 250}, {9, 150, true, 1.0f, 1.0f, 150}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.song);
    // The song is chosen first because the unlock and the speed both apply to the current song.
    LevelData::SetNowMusicID(k.song);
    UserData::SetCoinNum(k.coins);
    if (k.buy) speed->UnlockSpeedByCoin();
    speed->SetSpeed(k.value);
    tw.Step(1);
    EXPECT_NEAR(LevelData::GetUserSpeed(), k.stored, 1e-5);
    EXPECT_EQ(UserData::GetCoinNum(), k.coinsAfter);
  }
  LevelData::SetNowMusicID(8);
  EXPECT_EQ(LevelData::GetSpeedIsUnlocked(), "F") << "unlocking song 7 leaves song 8 locked";
  go->SetActive(false);
}

// The result panel's hit-error graph after a scripted play with presses at known offsets: the
// bins (20 ms each over the 150 ms window, early first), the mean and the calibration hint.
TEST(HitErrorGraphTest, AScriptedPlayShowsItsOffsetsAndMean) {
  PlayFixture f;
  constexpr int S = 48000 * 8;  // after the grace period
  // The offsets add up to 320 ms over 8 presses, which gives the mean of +40 ms expected below.
  const int offsetsMs[] = {-15, 20, 30, 30, 45, 55, 65, 90};
  ChartSpec chart;
  std::vector<ScriptedPress> presses;
  for (size_t i = 0; i < std::size(offsetsMs); ++i) {
    // Notes are 24000 samples, or 500 ms, apart, wider than the 150 ms window on both sides, so
    // each press can belong to one note only.
    const int start = S + int(i) * 24000;
    chart.elect.push_back({start, start, 1});
    // 48 samples make a millisecond: -15 ms becomes 720 samples before the note. The release
    // follows 2400 samples, or 50 ms, later, well before the next press.
    presses.push_back({start + offsetsMs[i] * 48, 1, true});
    presses.push_back({start + offsetsMs[i] * 48 + 2400, 1, false});
  }
  chart.withLong = false;
  f.WriteChart(chart);
  f.Script(presses);
  f.Start();
  // The last note starts at S + 7 * 24000, so this runs one second past it and even the 90 ms late
  // press has been judged.
  f.StepUntilDelayed(S + 9 * 24000);
  // The expected bins hold for this window alone, so the test stops here if it differs.
  ASSERT_EQ(f.controller().hitWindowRangeInMS, 150.0f);
  GameObject* panel = GameObject::Find("UI Root")->FindChild("TopUI/JieSuan");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  f.tw.Step(2);
  const HitErrorGraph& graph = *panel->FindChild("HitErrors")->GetComponent<HitErrorGraph>();
  // An offset falls in bin (ms + 150) / 20, rounded down: -15 gives 6, 20 gives 8, 30, 30 and 45
  // give 9, 55 and 65 give 10, and 90 gives 12.
  const std::vector<int> bins = {0, 0, 0, 0, 0, 0, 1, 0, 1, 3, 2, 0, 1, 0, 0};
  EXPECT_EQ(graph.shown().counts, bins);
  EXPECT_EQ(panel->FindChild("HitErrors/mean")->GetComponent<UILabel>()->text, "Mean +40 ms (late)");
  EXPECT_EQ(panel->FindChild("HitErrorHint")->GetComponent<UILabel>()->text,
            "Your hits lean late: calibrate the audio delay in Settings");
}

// What the graph says of a few sets of offsets: none, centred (no hint), early past the hint,
// and hits beyond the window counted in the edge bins.
TEST(HitErrorGraphTest, MeanTextHintAndEdgeBins) {
  struct Case {
    std::vector<float> ms;
    const char* mean;
    bool hint;
    int firstBin, lastBin;
  } cases[] = {
      {{}, "No hits", false, 0, 0},
      {{-12, 4, 8}, "Mean 0 ms", false, 0, 0},
      {{-40, -30, -25}, "Mean -32 ms (early)", true, 0, 0},
      {{-400, 19, 400}, "Mean +6 ms (late)", false, 1, 1},
  };
  for (const Case& c : cases) {
    const auto h = HitErrorGraph::Make(c.ms, 150);
    // Means are rounded to whole milliseconds: -95 / 3 = -31.67 reads -32, and 19 / 3 = 6.33 reads
    // +6. A mean of 0 has neither a sign nor an early or late note.
    EXPECT_EQ(HitErrorGraph::MeanText(h), c.mean);
    EXPECT_EQ(!HitErrorGraph::HintText(h).empty(), c.hint) << c.mean;
    // The offsets of -400 and 400 lie far outside the window, yet each must be counted once, in
    // the first and the last bin, instead of being dropped.
    EXPECT_EQ(h.counts.front(), c.firstBin) << c.mean;
    EXPECT_EQ(h.counts.back(), c.lastBin) << c.mean;
  }
}

}  // namespace
