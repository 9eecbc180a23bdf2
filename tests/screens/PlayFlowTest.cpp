// The ends of a play as a player meets them: trial plays that add up to unlocking a song or
// pay their coins, the endless result, a play given up at zero health, and pausing twice.
// Each play is the real "Game" scene on the fixture's short song, the bot pressing every note.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr int kRate = PlayFixture::kRate;

// A play of the fixture's 12-second song: 40 notes, alternating lanes, from 1 s to 10.75 s.
struct Play {
  PlayFixture f;
  int notes = 0;

  Play(int song, std::shared_ptr<PreferenceStore> store, bool endless = false, int unlockType = 2,
       std::function<void()> beforeStart = {}) {
    ChartSpec chart;
    for (int i = 0; i < 40; ++i) {
      const int at = kRate + i * kRate / 4;
      chart.elect.push_back({at, at, 1 + i % 2});
    }
    chart.withLong = false;
    notes = int(chart.elect.size());
    f.WriteChart(chart);
    f.SetTableRow(3, unlockType, unlockType == 1 ? 40 : 0);
    if (store) f.UseStore(std::move(store));
    f.Autoplay();
    if (beforeStart) beforeStart();
    f.Start(song, "d1", endless);
  }
  RhythmGameController& c() { return f.controller(); }
  PlayState& s() { return f.controller().state(); }
  static GameObject* At(const std::string& path) { return GameObject::Find("UI Root")->FindChild(path); }
  static bool Shown(const std::string& path) {
    GameObject* go = At(path);
    return go && go->activeInHierarchy();
  }
  static std::string Text(const std::string& path) {
    GameObject* go = At(path);
    return go ? go->GetComponent<UILabel>()->text : "(missing)";
  }
  // Steps until `done` holds, at most `seconds` of game time; false when it never did.
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < int(seconds * 64) && !done(); ++i) f.StepFrames(1);
    return done();
  }
  // Plays on until `progress` of the song, then the last health point goes.
  void RunOutOfHealthAt(float progress) {
    ASSERT_TRUE(StepUntil([&] { return s().gameProgress >= progress; }, 20)) << progress;
    s().hp = 0;
    c().UpdateHP();
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    At(path)->GetComponent<UIButton>()->Click();
  }
};

TEST(TrialPlays, ProgressAddsUpPlayByPlayUntilTheSongUnlocks) {
  struct Trial {
    float upTo;         // the share of the song played; 1: to its end
    const char* shown;  // the progress towards unlocking the panel shows
    int coins;          // the trial coins paid; -1: this play unlocks the song
  };
  struct Case {
    int song;
    bool listed;  // false: the song list never showed the song (a start from the command line)
    std::vector<Trial> plays;
  };
  const Case cases[] = {
      {5, true, {{0.96f, "96%", -1}}},
      {5, true, {{0.15f, "15%", 0}, {0.85f, "100%", -1}}},
      {30, true, {{0.5f, "25%", 2}, {1, "75%", 5}, {0.42f, "96%", -1}}},
      {30, false, {{1, "50%", 5}, {1, "100%", -1}}},
      {70, true, {{1, "33%", 5}, {1, "67%", 5}, {1, "100%", -1}}},
  };
  for (const Case& k : cases) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    if (k.listed) store->SetFloat("ADUnlockAllTime" + std::to_string(k.song), k.song <= 10 ? 1 : k.song < 60 ? 2 : 3);
    int coins = 0;
    float played = 0;
    for (size_t i = 0; i < k.plays.size(); ++i) {
      const Trial& t = k.plays[i];
      SCOPED_TRACE("song " + std::to_string(k.song) + (k.listed ? "" : " (never listed)") + ", trial " +
                   std::to_string(i + 1));
      Play p(k.song, store);
      ASSERT_EQ(LevelData::GetMusicUnlocked(k.song), 0);
      if (t.upTo < 1)
        p.RunOutOfHealthAt(t.upTo);
      else
        ASSERT_TRUE(p.StepUntil([] { return Play::Shown("tryEndUI"); }, 20));
      played += t.upTo;
      ASSERT_TRUE(Play::Shown("tryEndUI/AD"));
      EXPECT_FALSE(Play::Shown("tryEndUI/star"));
      EXPECT_EQ(Play::Text("tryEndUI/AD/perNum"), t.shown);
      EXPECT_NEAR(LevelData::GetADUnlockPer(k.song), played, 0.01f);
      if (t.coins >= 0) {
        EXPECT_TRUE(Play::Shown("tryEndUI/AD/lock"));
        EXPECT_FALSE(Play::Shown("tryEndUI/AD/unlock"));
        p.f.tw.StepSeconds(1.6);
        coins += t.coins;
        EXPECT_EQ(UserData::GetCoinNum(), coins);
        EXPECT_EQ(Play::Shown("tryEndUI/tryCoin"), t.coins > 0);
        if (t.coins > 0) {
          EXPECT_EQ(Play::Text("tryEndUI/tryCoin"), "+" + std::to_string(t.coins));
        }
        EXPECT_TRUE(p.StepUntil([&] { return p.f.tw.world().activeSceneName() == "main"; }, 1.6));
        EXPECT_EQ(LevelData::GetMusicUnlocked(k.song), 0);
        continue;
      }
      EXPECT_TRUE(Play::Shown("tryEndUI/AD/unlock"));
      EXPECT_FALSE(Play::Shown("tryEndUI/AD/lock"));
      EXPECT_EQ(LevelData::GetMusicUnlocked(k.song), 1);
      EXPECT_EQ(LevelData::GetPlayTime(k.song, LevelData::Diff::d1), 0) << "the easy play count starts again";
      // Two seconds later the play ends as an unlocked one: stored, then the result chain.
      p.f.tw.StepSeconds(2.1);
      EXPECT_FALSE(Play::Shown("tryEndUI"));
      EXPECT_GT(LevelData::GetScore(k.song, "d1"), 0);
      EXPECT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/JieSuan"); }, 4));
      EXPECT_EQ(UserData::GetCoinNum(), coins) << "no trial coins for the play that unlocks";
      EXPECT_EQ(p.f.tw.world().activeSceneName(), "Game");
    }
  }
}

TEST(TrialPlays, ASongThatOpensByStarsShowsTheStarsPanelAndGoesBack) {
  Play p(20, nullptr, false, 1);
  p.RunOutOfHealthAt(0.5f);
  EXPECT_TRUE(Play::Shown("tryEndUI/star"));
  EXPECT_FALSE(Play::Shown("tryEndUI/AD"));
  p.f.tw.StepSeconds(2.9);
  EXPECT_EQ(p.f.tw.world().activeSceneName(), "Game");
  EXPECT_TRUE(p.StepUntil([&] { return p.f.tw.world().activeSceneName() == "main"; }, 0.3));
  EXPECT_EQ(UserData::GetCoinNum(), 0);
  EXPECT_EQ(LevelData::GetMusicUnlocked(20), 0);
}

}  // namespace
