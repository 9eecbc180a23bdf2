// The ad front as the game uses it: the real MyADManager and NewAD slot, the host bridge, and
// the desktop ad network on its own thread, its callbacks crossing the dispatcher. Frames are
// stepped on a fixed clock and the host thread is let finish after each, so every case is exact.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bridges/ADTestPanel.h"
#include "bridges/GameOverAdCounter.h"
#include "bridges/MyADManager.h"
#include "bridges/NewAD.h"
#include "data/OwnedProducts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Settings.h"
#include "engine/ui/UILabel.h"
#include "hosts/AdOverlay.h"
#include "hosts/DesktopAdHost.h"
#include "play/RhythmGameController.h"
#include "scenes/Scenes.h"
#include "screens/RewardedVideo.h"
#include "tests/play/PlayFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using Calls = std::vector<std::string>;

// Log lines holding `part`.
int LogLinesWith(const std::string& part) {
  int n = 0;
  // A line holding the text twice still counts once, so the result is a number of log lines, not
  // of occurrences.
  for (const LogLine& line : Log::Lines())
    if (line.text.find(part) != std::string::npos) ++n;
  return n;
}

// One world with its own preference store and desktop ad host. Tests drive the front through it,
// step frames, and compare the names of the calls the host recorded.
struct Ads {
  TestWorld tw;
  std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
  std::shared_ptr<DesktopAdHost> host;

  // `script` as the "ad_video" setting; headless: "player" watches to the end by itself.
  explicit Ads(std::string script = "complete", bool headless = true) {
    tw.world().SetService<PreferenceStore>(store);
    DesktopAdHostConfig c;
    // The waits in the tests are built on these two numbers: 0.6 or 0.7 s outlasts a load, 2.2 s
    // outlasts a video. Raising either one means raising those waits too.
    c.loadDelaySeconds = 0.5;
    c.videoSeconds = 2;
    c.script = std::move(script);
    c.headless = headless;
    host = DesktopAdHost::Install(tw.world(), c);
    // The scenes are registered empty, so loading one exercises the front's own reaction to a
    // scene change and adds no objects.
    for (const char* scene : {"Init", "main", "Game"}) tw.world().RegisterScene(scene, [] {});
  }
  // Lets the host thread finish its work before the members, the world among them, are torn down.
  ~Ads() { host->WaitIdle(); }

  // Dereferences the instance unchecked, so the front has to be built before this is called.
  MyADManager& front() { return *MyADManager::Instance(); }
  void Step(int frames = 1) {
    // Waiting for the host thread after each single frame, not once at the end, fixes the frame in
    // which its answers arrive; the exact call lists and times below depend on it.
    for (int i = 0; i < frames; ++i) {
      tw.Step(1);
      host->WaitIdle();
    }
  }
  // Sixty frames make a second. The added half rounds to the nearest frame, so a product that
  // falls just under a whole number is not cut one frame short: 0.6 s gives 36 frames, against the
  // 30 a load takes.
  void StepSeconds(double s) { Step(int(s * 60 + 0.5)); }
  // The front built, a video loaded and the host's calls so far forgotten.
  void Ready() {
    BuildAdFront();
    front().LoadRewardAD();
    StepSeconds(0.6);
    // A failed assertion here returns from this helper alone; the calling test is marked failed
    // but carries on.
    ASSERT_TRUE(front().RewardADLoaded());
    host->ClearCalls();
  }
  Calls calls() const { return host->calls(); }
};

// What a feature got from one rewarded video offer.
struct Offer {
  int granted = 0;
  int notGranted = 0;
};

// The callbacks hold the counters by shared pointer, so an answer that comes late, after the
// asking code has moved on, still has somewhere valid to count.
void Offer_(const std::string& purpose, const std::shared_ptr<Offer>& got) {
  RewardedVideo::Show(
      purpose, [got] { ++got->granted; }, [got] { ++got->notGranted; });
}

TEST(RewardedVideoContract, WhatTheViewerDoesDecidesTheGrant) {
  struct Case {
    const char* script;
    int granted, notGranted;
    Calls calls;  // of the host, from the offer on
  };
  const Case cases[] = {
      {"complete", 1, 0, {"isJiliReady", "showJili", "OnJiliComplete", "OnJiliClose"}},
      {"skip", 0, 1, {"isJiliReady", "showJili", "OnJiliFail", "OnJiliClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Ads a(c.script);
    a.Ready();
    auto got = std::make_shared<Offer>();
    Offer_("结算，播广告，钻石翻倍", got);
    a.Step(2);  // the host thread decides, then the card opens on the main thread
    ASSERT_NE(a.host->overlay(), nullptr);
    EXPECT_TRUE(a.host->overlay()->isShowing());
    EXPECT_EQ(Time::timeScale(), 0.0f) << "the game is paused under the card";
    // The card closes by itself after its 2 s video. The limit of 300 frames, 5 s, turns a card
    // that stays up into a failed check instead of an endless loop.
    for (int i = 0; i < 300 && a.host->overlay()->isShowing(); ++i) a.Step();
    a.Step(2);  // the callbacks cross the host thread and the dispatcher
    const float closedAt = Time::time();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(got->granted, c.granted);
    EXPECT_EQ(got->notGranted, c.notGranted);
    EXPECT_EQ(a.calls(), c.calls);
    // The close scheduled one reload, a second later.
    EXPECT_TRUE(a.front().neeedLoadAD);
    // The tolerance of 0.02 s is a little over one frame (1/60 s, about 0.017), so the close must
    // have been handled within about a frame of the time read above.
    EXPECT_NEAR(a.front().targetLoADSinglePer, closedAt + 1.0f, 0.02f);
    a.host->ClearCalls();
    a.StepSeconds(1.1);
    EXPECT_FALSE(a.front().neeedLoadAD);
    // The video just watched is used up, so the reload asks whether one is ready and then loads
    // another. The order in the list is part of the check.
    EXPECT_EQ(a.calls(), (Calls{"isJiliReady", "loadJili", "isChapinReady", "loadChapin", "showBanner", "showBanner"}));
    // Long enough for the new load to finish, so a callback kept from the first video would have
    // had its chance to run again.
    a.StepSeconds(3);
    EXPECT_EQ(got->granted, c.granted) << "nothing is granted twice";
    EXPECT_EQ(got->notGranted, c.notGranted);
  }
}

TEST(RewardedVideoContract, NothingReadyRequestsALoadAndGrantsNothing) {
  Ads a("fail");
  BuildAdFront();
  auto got = std::make_shared<Offer>();
  Offer_("播广告,试玩游戏！", got);
  // One second covers the 0.5 s load, so the failure has been reported by the time the counts are
  // read. The list then shows a single load request, with no retry and no show.
  a.StepSeconds(1);
  EXPECT_EQ(got->granted, 0);
  EXPECT_EQ(got->notGranted, 1);
  EXPECT_EQ(a.calls(), (Calls{"init", "isJiliReady", "loadJili"}));
  EXPECT_FALSE(a.front().RewardADLoaded()) << "every load fails under the fail script";
  EXPECT_TRUE(a.tw.LogHas("ad host: no fill for a video"));
}

TEST(RewardedVideoContract, TheEditorAndTheAwardPurchaseGrantAtOnceWithoutTheHost) {
  for (const bool editor : {true, false}) {
    Ads a;
    BuildAdFront();
    a.host->ClearCalls();
    if (editor)
      Device::Current().SetPlatform(PlatformKind::Editor);
    else
      PlayerPrefs::SetInt("RemoveAwardAd", 1);
    auto got = std::make_shared<Offer>();
    Offer_("体力", got);
    // Read before any frame is stepped: the grant has to come from inside the offer call itself.
    // The steps that follow check that the host is not asked afterwards either.
    EXPECT_EQ(got->granted, 1) << editor;
    a.StepSeconds(1.5);
    EXPECT_EQ(a.calls(), Calls{}) << editor;
  }
}

// Host callbacks sent by hand, from a thread of their own, as a misbehaving network might.
TEST(RewardedVideoContract, StrayAndRepeatedCallbacksRunEachStoredCallbackAtMostOnce) {
  struct Case {
    const char* name;
    bool show;
    std::vector<const char*> sent;
    int rewards, skips, closes;
  };
  const Case cases[] = {
      {"complete then close", true, {"OnJiliComplete", "OnJiliClose"}, 1, 0, 1},
      {"close without completion", true, {"OnJiliClose"}, 0, 0, 1},
      {"two closes", true, {"OnJiliComplete", "OnJiliClose", "OnJiliClose"}, 1, 0, 1},
      {"fail, complete, fail", true, {"OnJiliFail", "OnJiliComplete", "OnJiliFail"}, 1, 1, 0},
      {"callbacks for a video never shown", false, {"OnJiliComplete", "OnJiliFail", "OnJiliClose"}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ads a("player", false);
    a.Ready();  // the host's own card stays up untouched: only the sent callbacks arrive
    // Three counters in the order reward, skip, close, shared with the callbacks so they stay
    // valid however late a message arrives.
    auto counts = std::make_shared<std::vector<int>>(3, 0);
    if (c.show)
      a.front().ShowRewardAD(
          "广告 复活", [counts] { ++(*counts)[0]; }, [counts] { ++(*counts)[1]; }, [counts] { ++(*counts)[2]; });
    // The messenger is fetched on the test's thread and handed to the foreign one, which does
    // nothing but send.
    HostMessenger messenger = HostBridge::Current().messenger();
    std::thread foreign([&] {
      for (const char* m : c.sent) messenger.SendMessage("NewAD", m, "");
    });
    // All messages are sent before the next frame runs, so they reach the front in the order
    // listed. The three frames after it are far short of the 2 s video, which keeps the host's own
    // completion out of the counts.
    foreign.join();
    a.Step(3);
    // Each stored callback is used up separately: in fail, complete, fail the reward still runs
    // after the first fail, while the second fail finds nothing left to run, giving 1, 1, 0.
    EXPECT_EQ(*counts, (std::vector<int>{c.rewards, c.skips, c.closes}));
    // The front logs every close it receives, even one with no callback left: two closes give two
    // log lines but a single close callback.
    EXPECT_EQ(LogLinesWith("~OnRewardAdClosed,"),
              int(std::count(c.sent.begin(), c.sent.end(), std::string("OnJiliClose"))));
  }
}

// A screen whose video is still up when its scene goes away.
class Offerer : public Component {
 public:
  // Held by shared pointer because the component is destroyed with its scene while the test still
  // has to read the count.
  std::shared_ptr<int> granted = std::make_shared<int>(0);
  void Ask() {
    RewardedVideo::Show("播广告，复活SS", [this, token = LifeToken(), g = granted] {
      // The token expires with the component, so an answer that arrives later leaves the count
      // alone.
      if (!token.expired()) ++*g;
    });
  }
};

TEST(RewardedVideoContract, AnswersAfterTheSceneIsGoneGrantNothingAndBreakNothing) {
  Ads a("player", false);
  a.Ready();
  a.tw.Load("Game");
  Offerer* o = GameObject::Create("RevivePanel")->AddComponent<Offerer>();
  // Copied while the component is alive; after the scene change its pointer must not be used.
  std::shared_ptr<int> granted = o->granted;
  o->Ask();
  a.Step(2);
  ASSERT_TRUE(a.host->overlay()->isShowing());
  a.StepSeconds(2.2);  // watched to the end; the player has not closed it yet
  SceneManager::LoadScene("main");
  a.host->overlay()->PressClose();  // the close crosses the host thread while the scene changes
  a.Step(3);
  EXPECT_EQ(GameObject::Find("RevivePanel"), nullptr);
  EXPECT_EQ(*granted, 0);
  // The video was watched to its end and reported complete, so the zero above comes from the
  // expired token and not from a missing reward.
  EXPECT_EQ(a.calls(), (Calls{"isJiliReady", "showJili", "OnJiliComplete", "OnJiliClose"}));
  EXPECT_TRUE(a.front().neeedLoadAD);
}

TEST(AdFront, AnEmptySlotReportsTheRequestAndCallsNothing) {
  Ads a;
  GameObject* go = GameObject::Create("MyADManager");
  // The manager is added by hand, without building the whole front, which leaves its ad slots
  // empty.
  go->AddComponent<MyADManager>();
  bool any = false;
  MyADManager::Instance()->ShowRewardAD(
      "广告 开局 双倍血", [&] { any = true; }, [&] { any = true; }, [&] { any = true; });
  a.Step(3);
  EXPECT_FALSE(any);
  EXPECT_TRUE(a.tw.LogHas("no rewardVideoAD"));
  // The spaces in the purpose become dashes in the logged event, and the request is logged exactly
  // once even though no video can follow.
  EXPECT_EQ(LogLinesWith(
                R"(log event:ad_reward2, par:{"level_index":"level1","star_index":"0","ad_sceen":"广告-开局-双倍血"})"),
            1);
  EXPECT_FALSE(MyADManager::Instance()->FullScreenVideoADLoaded());
  EXPECT_TRUE(a.tw.LogHas("no chapinAD"));
  EXPECT_EQ(a.calls(), Calls{});
}

TEST(AdFront, SceneLoadsReloadWhatIsMissingASecondLaterExceptInit) {
  struct Case {
    const char* scene;
    Calls calls;
  };
  const Case cases[] = {
      {"Init", {}},
      {"main", {"isJiliReady", "loadJili", "isChapinReady", "loadChapin", "showBanner", "showBanner"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    Ads a;
    BuildAdFront();
    // Building the front initialises the host and loads nothing; the loads come from the scene
    // change below.
    EXPECT_EQ(a.calls(), Calls{"init"});
    a.host->ClearCalls();
    a.tw.Load(c.scene);
    a.StepSeconds(0.9);
    EXPECT_EQ(a.calls(), Calls{}) << "not before a second";
    // Together with the 0.9 s before it this makes 72 frames, past the one-second mark at 60.
    a.StepSeconds(0.3);
    EXPECT_EQ(a.calls(), c.calls);
    a.StepSeconds(1);
    EXPECT_EQ(a.host->overlay()->bannerShown(), !c.calls.empty());
    if (c.calls.empty()) continue;
    // The loads are ready by now: the next reload asks and loads nothing.
    a.host->ClearCalls();
    a.tw.Load("Game");
    a.StepSeconds(1.2);
    // Both ads are asked about and found ready, so neither load appears, while the banner is
    // requested again on each reload.
    EXPECT_EQ(a.calls(), (Calls{"isJiliReady", "isChapinReady", "showBanner", "showBanner"}));
  }
}

TEST(AdFront, PurchasesThatRemoveAds) {
  struct Case {
    const char* name;
    bool interFlag, allOwned;
    Calls reload;
  };
  const Case cases[] = {
      {"RemoveInterAd", true, false, {"isJiliReady", "loadJili", "isChapinReady", "showBanner", "showBanner"}},
      {"remove_all_ad", true, true, {"isJiliReady", "loadJili", "isChapinReady"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ads a;
    // The purchases are recorded before the front is built and the scene loaded, so they already
    // hold at the first reload.
    if (c.interFlag) PlayerPrefs::SetInt("RemoveInterAd", 1);
    if (c.allOwned) OwnedProducts::SetOwn("remove_all_ad");
    BuildAdFront();
    a.host->ClearCalls();
    a.tw.Load("main");
    a.StepSeconds(1.2);
    EXPECT_EQ(a.calls(), c.reload);
    // The game-over rule counts on but requests no interstitial.
    for (int i = 0; i < 3; ++i) GameOverAdCounter::Instance().OnGameOver();
    EXPECT_EQ(PlayerPrefs::GetInt("ad_gameOverCount"), 3);
    a.front().ShowFullScreenVideoAD();  // asked directly: only the ownership stops it
    a.StepSeconds(0.7);
    const Calls after = a.calls();
    // The calls have been piling up since before the reload, so a count of 1 also proves that the
    // three game overs requested none.
    EXPECT_EQ(std::count(after.begin(), after.end(), "showChapin"), c.allOwned ? 0 : 1);
    // Rewarded videos still work.
    auto got = std::make_shared<Offer>();
    Offer_("看广告，得钻石", got);
    a.StepSeconds(3);
    EXPECT_EQ(got->granted, 1);
  }
}

TEST(AdFront, TheThirdDirectCollectionAndEveryLaterOneShowAnInterstitial) {
  Ads a;
  BuildAdFront();
  a.tw.Load("main");
  // One second until the reload and half a second for its loads, with some to spare.
  a.StepSeconds(2);  // the reload has loaded an interstitial
  const bool expected[] = {false, false, true, true};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    a.host->ClearCalls();
    GameOverAdCounter::Instance().OnGameOver();
    a.Step(2);
    const Calls calls = a.calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "showChapin"), expected[i] ? 1 : 0);
    if (expected[i]) {
      EXPECT_TRUE(a.host->overlay()->isShowing());
      EXPECT_EQ(a.host->overlay()->kind(), AdKind::Interstitial);
      a.host->overlay()->PressClose();  // closes at once: no countdown to sit through
      // The ad just shown is spent. Loading the next by hand and waiting 0.7 s has one ready for
      // the following round, so the fourth collection can show it.
      a.front().LoadFullScreenVideoAD();
      a.StepSeconds(0.7);
    }
    // The count runs on past the ad and is not reset, which is why the fourth collection shows one
    // as well.
    EXPECT_EQ(PlayerPrefs::GetInt("ad_gameOverCount"), i + 1);
  }
}

TEST(AdFront, ADuplicateInALaterSceneNeitherTakesOverNorReloads) {
  Ads a;
  BuildAdFront();
  MyADManager* first = MyADManager::Instance();
  a.StepSeconds(1.2);
  a.host->ClearCalls();
  // Building the front again inside the scene makes the duplicate while the first, which outlives
  // scene loads, is still there.
  a.tw.world().RegisterScene("WithFront", [] { BuildAdFront(); });
  a.tw.Load("WithFront");
  EXPECT_EQ(MyADManager::Instance(), first);
  a.StepSeconds(1.2);
  // One reload (the first front's), and no second "init".
  EXPECT_EQ(a.calls(), (Calls{"isJiliReady", "loadJili", "isChapinReady", "loadChapin", "showBanner", "showBanner"}));
}

TEST(AdCard, APlayUnderAShownVideoStandsStillAndJudgesRightAfterIt) {
  PlayFixture f;
  ChartSpec chart;
  chart.withLong = false;
  std::vector<ScriptedPress> presses;
  // Notes fall every 12000 samples from 48000 to 420000, each pressed exactly on its sample and
  // released 2000 later, well before the next one.
  for (int i = 0; i < 32; ++i) {
    const int at = 48000 + i * 12000;
    chart.elect.push_back({at, at, 1});
    presses.push_back({at, 1, true});
    presses.push_back({at + 2000, 1, false});
  }
  f.WriteChart(chart);
  DesktopAdHostConfig c;
  c.loadDelaySeconds = 0.5;
  c.videoSeconds = 2;
  c.script = "complete";
  c.headless = true;
  std::shared_ptr<DesktopAdHost> host = DesktopAdHost::Install(f.tw.world(), c);
  f.Script(presses);
  f.Start(1, "d1");
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      f.tw.Step(1);
      host->WaitIdle();
    }
  };
  RhythmGameController& play = f.controller();
  // By sample 150000 the nine notes up to 144000 have passed and the next is at 156000, so the
  // card comes up mid-chart with most notes still to judge.
  for (int i = 0; i < 2000 && play.DelayedSample() < 150000; ++i) step(1);
  ASSERT_GE(play.DelayedSample(), 150000) << "the music plays, the video is loaded by now";
  ASSERT_TRUE(MyADManager::Instance()->RewardADLoaded());

  bool granted = false;
  RewardedVideo::Show("播广告，抽个奖", [&] { granted = true; });
  step(2);
  ASSERT_TRUE(host->overlay()->isShowing());
  step(1);  // the buffer under way when the card came up
  const int held = play.DelayedSample();
  const size_t judgedBefore = f.judgements().size();
  // The clock is compared on each frame for at most the 2 s of the video; the second loop below
  // waits out what is left without comparing.
  for (int i = 0; i < 120 && host->overlay()->isShowing(); ++i) {
    step(1);
    ASSERT_EQ(play.DelayedSample(), held) << "the music clock stands still under the card";
  }
  EXPECT_EQ(f.judgements().size(), judgedBefore) << "no note passes by unseen";
  for (int i = 0; i < 200 && host->overlay()->isShowing(); ++i) step(1);
  step(3);
  EXPECT_TRUE(granted);
  EXPECT_FALSE(host->overlay()->isShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);

  f.StepUntilEnded();
  // Every note is judged exactly once: none was lost or counted again across the pause.
  ASSERT_EQ(f.judgements().size(), chart.elect.size());
  for (const Judgement& j : f.judgements()) {
    SCOPED_TRACE(j.startSample);
    EXPECT_EQ(j.kind, "hit");
    EXPECT_EQ(j.grade, 4) << "pressed on the beat, judged on the beat";
    EXPECT_LE(std::abs(j.judgedAt - j.startSample), 800);
  }
}

TEST(AdTestPanel, OnlyWithItsSettingItLoadsAndShowsEachKind) {
  {
    Ads off;
    BuildAdFront();
    off.Step(2);
    EXPECT_EQ(GameObject::Find("ADTest"), nullptr) << "players never see it";
  }
  Ads a("complete");
  // Set before the front is built. The block above, which leaves it unset, shows that no panel
  // appears without it.
  Settings::Current().Set("ad_test_panel", "1");
  BuildAdFront();
  a.Step(2);
  GameObject* root = GameObject::Find("ADTest");
  ASSERT_NE(root, nullptr);
  ADTestPanel& panel = *root->GetComponent<ADTestPanel>();
  GameObject* column = root->FindChild("Panel/Column");
  EXPECT_FALSE(column->activeSelf()) << "folded into its tab until asked";
  panel.Toggle();
  EXPECT_TRUE(column->activeSelf());
  a.host->ClearCalls();

  panel.ShowVideo();
  a.Step(2);
  const Calls asked = a.calls();
  // Makes sure two calls exist before the next check copies the first two.
  ASSERT_GE(asked.size(), 2u);
  EXPECT_EQ(Calls(asked.begin(), asked.begin() + 2), (Calls{"isJiliReady", "loadJili"}))
      << "nothing ready: asked for one";
  EXPECT_EQ(root->FindChild("Panel/Column/last")->GetComponent<UILabel>()->text, "video not ready: asked");
  a.StepSeconds(0.7);
  EXPECT_EQ(root->FindChild("Panel/Column/readyVideo")->GetComponent<UILabel>()->text, "video: ready");
  EXPECT_EQ(root->FindChild("Panel/Column/readyChapin")->GetComponent<UILabel>()->text, "interstitial: not ready");

  panel.ShowVideo();
  a.Step(2);
  ASSERT_TRUE(a.host->overlay()->isShowing());
  for (int i = 0; i < 300 && a.host->overlay()->isShowing(); ++i) a.Step();
  a.Step(3);
  EXPECT_EQ(root->FindChild("Panel/Column/last")->GetComponent<UILabel>()->text, "video: reward earned");

  panel.LoadInterstitial();
  a.StepSeconds(0.7);
  panel.ShowInterstitial();
  a.Step(2);
  ASSERT_TRUE(a.host->overlay()->isShowing());
  EXPECT_EQ(a.host->overlay()->kind(), AdKind::Interstitial);
  a.host->overlay()->PressClose();
  panel.ShowBanner();
  a.Step(2);
  EXPECT_TRUE(a.host->overlay()->bannerShown());
  const Calls calls = a.calls();
  // Looks for each call anywhere in the list, since other requests made through the panel lie
  // between them.
  for (const char* call : {"loadChapin", "showChapin", "showBanner"})
    EXPECT_NE(std::find(calls.begin(), calls.end(), call), calls.end()) << call;
  SceneManager::LoadScene("main");
  a.Step(2);
  EXPECT_NE(GameObject::Find("ADTest"), nullptr) << "it stays over every scene";
}

}  // namespace
