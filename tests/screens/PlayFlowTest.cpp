// The ends of a play as a player meets them: trial plays that add up to unlocking a song or
// pay their coins, the endless result, a play given up at zero health, and pausing twice.
// Each play is the real "Game" scene on the fixture's short song, the bot pressing every note.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/UiScript.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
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

// Pausing and resuming once the end is reached (on the trial-end panel, or in the seconds
// between a song's end and its result) must not run the end again.
TEST(PlayEnd, CannotBePausedAndRunsOnce) {
  const auto pressEscape = [](Play& p) {
    Input::System().Push(InputEvent::KeyDown(KeyCode::Escape));
    p.f.StepFrames(1);
    Input::System().Push(InputEvent::KeyUp(KeyCode::Escape));
    p.f.StepFrames(1);
  };
  {
    SCOPED_TRACE("a trial of a song that needs two plays");
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->SetFloat("ADUnlockAllTime30", 2);
    store->SetFloat("DelayTime", 0.1f);
    Play p(30, store);
    ASSERT_TRUE(p.StepUntil([] { return Play::Shown("tryEndUI/AD/perNum"); }, 20));
    pressEscape(p);
    EXPECT_FALSE(p.c().isPauseState) << "no pause on the trial-end panel";
    EXPECT_FALSE(Play::Shown("PauseUI"));
    pressEscape(p);
    p.f.tw.StepSeconds(1);
    EXPECT_FLOAT_EQ(LevelData::GetADUnlockPer(30), 1.0f) << "one play counted once";
    EXPECT_EQ(LevelData::GetMusicUnlocked(30), 0);
    EXPECT_EQ(Play::Text("tryEndUI/AD/perNum"), "50%");
  }
  {
    SCOPED_TRACE("an unlocked song between its end and its result");
    Play p(1, nullptr, false, 1);
    ASSERT_TRUE(p.StepUntil([&] { return p.f.center().isEnd; }, 20));
    pressEscape(p);
    EXPECT_FALSE(p.c().isPauseState);
    pressEscape(p);
    ASSERT_TRUE(p.StepUntil([&] { return p.f.center().GameState == 2; }, 5));
    p.f.tw.StepSeconds(4);
    const std::vector<LogLine> lines = Log::Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.text.rfind("levelScore", 0) == 0; }),
              1)
        << "the end stored once";
    EXPECT_TRUE(p.f.center().hasNewScore) << "the first play of the song is a new best";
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

TEST(EndlessResult, ShowsTheScoreAndItsBestWithoutGradeOrPercentage) {
  // A first endless play, and one that stays below a stored best.
  for (const int storedBest : {0, 10000000}) {
    SCOPED_TRACE(storedBest);
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->SetInt("NowLevelScore1d1", 777);  // the level best, left alone
    if (storedBest) store->SetInt("NowLevelScoreWJ1d1", storedBest);
    Play p(1, store, /*endless=*/true);
    p.RunOutOfHealthAt(0.5f);
    // The endless offer comes; the player ends the play instead.
    ASSERT_TRUE(p.StepUntil([] { return Play::Shown("GameOver/recover/giveUp"); }, 2));
    p.Click("GameOver/recover/giveUp");
    ASSERT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/JieSuan"); }, 2));
    const int score = p.f.center().score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(score, p.s().nowScore);
    p.f.tw.StepSeconds(3.2);
    EXPECT_TRUE(Play::Shown("TopUI/JieSuan/text_WJ"));
    for (const char* hidden : {"grade", "complete", "stars", "rankBtn", "wanChengNum"})
      EXPECT_FALSE(Play::Shown(std::string("TopUI/JieSuan/") + hidden)) << hidden;
    EXPECT_EQ(Play::Text("TopUI/JieSuan/score/Num"), std::to_string(score));
    const int best = std::max(score, storedBest);
    EXPECT_EQ(Play::Text("TopUI/JieSuan/score/bestNum"), std::to_string(best));
    EXPECT_EQ(Play::Shown("TopUI/JieSuan/score/NEW"), storedBest == 0);
    EXPECT_EQ(LevelData::GetScoreWJ(1, "d1"), best);
    EXPECT_EQ(PlayerPrefs::GetInt("RankScoreWJ1", -1), best);
    EXPECT_FALSE(PlayerPrefs::HasKey("RankScore1")) << "the level rank score is not the endless one";
    EXPECT_EQ(LevelData::GetScore(1, "d1"), 777);
    EXPECT_EQ(LevelData::GetPlayTime(1, LevelData::Diff::d1), 0) << "endless plays are not counted";
    // Half the loop played: 2 coins, offered plain and multiplied (by 2 with no server date).
    EXPECT_EQ(Play::Text("TopUI/JieSuan/award/get_btn_2/Num"), "+2");
    EXPECT_EQ(Play::Text("TopUI/JieSuan/award/get_btn/gain"), "+4");
  }
}

// Every label and button of the result chain in the dump of the scene, on the canvas.
struct ChainBox {
  std::string path, text;
  bool clickable;
  float x, y, w, h;
};
std::vector<ChainBox> ChainWidgets(World& world) {
  std::vector<ChainBox> out;
  const nlohmann::json dump = nlohmann::json::parse(UiScript::Dump(world));
  for (const auto& w : dump["widgets"]) {
    const std::string path = w["path"];
    const bool clickable = w["clickable"];
    if (path.rfind("UI Root/TopUI/", 0) != 0 || (w["kind"] != "label" && !clickable)) continue;
    const auto& r = w["rect"];
    if (float(r[2]) >= 720 && float(r[3]) >= 1280) continue;  // a dimmer
    out.push_back({path, w["text"], clickable, r[0], r[1], r[2], r[3]});
  }
  return out;
}

TEST(ResultLayout, TheResultAndItsButtonsStayAboveTheBannersStrip) {
  constexpr float kStripTop = 1280 - 92;  // the banner advertisement's strip and edge
  Play p(1, std::make_shared<MemoryPreferenceStore>());
  ASSERT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/JieSuan"); }, 20));
  p.f.tw.Step(2);
  // The balance bar over the chain comes with the result panel, with the player's totals.
  EXPECT_TRUE(Play::Shown("TopUI/Top"));
  EXPECT_NE(Play::Text("TopUI/Top/star/star_num_all"), "/ 0");
  ASSERT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/JieSuan/award/get_btn_2"); }, 4));
  for (const ChainBox& b : ChainWidgets(p.f.tw.world()))
    EXPECT_LE(b.y + b.h, kStripTop) << b.path << " '" << b.text << "'";
  p.Click("TopUI/JieSuan/award/get_btn_2");
  ASSERT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/returnBTN/home"); }, 3));
  const std::vector<ChainBox> after = ChainWidgets(p.f.tw.world());
  for (const ChainBox& b : after) {
    EXPECT_LE(b.y + b.h, kStripTop) << b.path << " '" << b.text << "'";
    if (!b.clickable) continue;
    for (const ChainBox& o : after) {
      if (!o.clickable || o.path >= b.path) continue;
      EXPECT_FALSE(b.x < o.x + o.w && o.x < b.x + b.w && b.y < o.y + o.h && o.y < b.y + b.h)
          << b.path << " on " << o.path;
    }
  }
}

TEST(GivenUp, ALevelPlayEndedAtZeroHealthStoresNothingOfItsOutcome) {
  auto store = std::make_shared<MemoryPreferenceStore>();
  store->SetInt("NowLevelScore1d1", 5000);
  store->SetString("NowGrade1d1", "A");
  store->SetFloat("NowLevelPer1d1", 91.0f);
  Play p(1, store);
  p.RunOutOfHealthAt(0.6f);
  ASSERT_TRUE(p.s().has_sss) << "the bot's play has a checkpoint, so the revive is offered";
  ASSERT_TRUE(p.StepUntil([] { return Play::Shown("GameOver/recover/giveUp"); }, 2));
  p.Click("GameOver/recover/giveUp");
  p.f.tw.Step(2);
  EXPECT_EQ(p.f.center().GameState, 2);
  EXPECT_FALSE(Play::Shown("GameOver"));
  ASSERT_TRUE(p.StepUntil([] { return Play::Shown("TopUI/JieSuan"); }, 2));
  p.f.tw.StepSeconds(3.2);
  // No outcome: the score stays 0, the percentage 0, no grade picture; the best is the old one.
  EXPECT_EQ(Play::Text("TopUI/JieSuan/score/Num"), "0");
  EXPECT_EQ(Play::Text("TopUI/JieSuan/complete/Num"), "0.00 %");
  EXPECT_EQ(Play::At("TopUI/JieSuan/grade/grade/grade")->GetComponent<UITexture>()->texture(), nullptr);
  EXPECT_EQ(Play::Text("TopUI/JieSuan/score/bestNum"), "5000");
  EXPECT_FALSE(Play::Shown("TopUI/JieSuan/score/NEW"));
  EXPECT_EQ(LevelData::GetScore(1, "d1"), 5000);
  EXPECT_EQ(LevelData::GetGrade(1, "d1"), "A");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NowLevelPer1d1", 0), 91.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("RankScore1", -1), 5000);
  // The coins follow the 60 % reached; the pass flag and the stars of the old grades are written.
  EXPECT_EQ(Play::Text("TopUI/JieSuan/wanChengNum"), "60%");
  EXPECT_EQ(Play::Text("TopUI/JieSuan/award/get_btn_2/Num"), "+3");
  EXPECT_EQ(PlayerPrefs::GetInt("pass1", 0), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("NowStarNum1", -1), 1) << "3 stars: \"A\" on d1 passes, nothing more";
  p.Click("TopUI/JieSuan/award/get_btn_2");
  p.f.tw.StepSeconds(1.2);
  EXPECT_EQ(UserData::GetCoinNum(), 3);
  EXPECT_EQ(p.f.tw.LogCount("GAME OVER!"), 1);
}

TEST(Pause, TwiceWithTheKeyAndTheButtonResumesAfterAFreshLeadInWithEveryNoteJudgedOnce) {
  Play p(1, nullptr, false, 1);
  ASSERT_EQ(LevelData::GetMusicUnlocked(1), 1);
  RhythmGameController& c = p.c();
  UISprite* icon = Play::At("PauseButton/icon")->GetComponent<UISprite>();
  auto pressEscape = [&] {
    Input::System().Push(InputEvent::KeyDown(KeyCode::Escape));
    p.f.StepFrames(1);
    Input::System().Push(InputEvent::KeyUp(KeyCode::Escape));
    p.f.StepFrames(1);
  };
  const std::function<void()> pauses[] = {pressEscape, [&] { p.Click("PauseButton"); }};
  const std::function<void()> resumes[] = {pressEscape, [&] { p.Click("PauseUI/resume"); }};
  const int pauseAt[] = {4 * kRate, 8 * kRate};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("pause " + std::to_string(i + 1));
    p.f.StepUntilDelayed(pauseAt[i]);
    pauses[i]();
    ASSERT_TRUE(c.isPauseState);
    EXPECT_TRUE(Play::Shown("PauseUI"));
    EXPECT_EQ(icon->spriteName, "play");
    const int heldAt = c.nowSample;
    const size_t judged = p.f.judgements().size();
    p.f.tw.StepSeconds(2);
    EXPECT_EQ(c.nowSample, heldAt) << "the music stands still";
    EXPECT_EQ(p.f.judgements().size(), judged) << "nothing is judged or missed meanwhile";
    resumes[i]();
    p.f.StepFrames(1);
    EXPECT_FALSE(c.isPauseState);
    EXPECT_FALSE(Play::Shown("PauseUI"));
    EXPECT_EQ(icon->spriteName, "pause");
    // A fresh 3-second lead-in: the notes come back from 3 seconds before the pause.
    EXPECT_NEAR(c.leadInTimeLeft, 3.0f, 3.5f / 64);
    EXPECT_NEAR(c.DelayedSample(), heldAt - 3 * kRate, 4 * 750);
    p.f.tw.StepSeconds(2.5);
    EXPECT_EQ(c.nowSample, heldAt) << "the music waits for the lead-in";
    p.f.tw.StepSeconds(1);
    EXPECT_GT(c.nowSample, heldAt) << "then goes on from where it stood";
    EXPECT_LT(c.nowSample, heldAt + kRate);
  }
  ASSERT_TRUE(p.StepUntil([&] { return p.f.center().GameState == 2; }, 20));
  // Every note judged once, none missed, and the play graded as a clean one.
  std::set<std::pair<int, int>> seen;
  for (const Judgement& j : p.f.judgements()) {
    EXPECT_TRUE(seen.insert({j.lane, j.startSample}).second) << "judged twice: " << j.startSample;
    EXPECT_GE(j.grade, 3) << j.startSample;
  }
  EXPECT_EQ(int(seen.size()), p.notes);
  EXPECT_EQ(p.s().missNum, 0);
  EXPECT_EQ(LevelData::GetGrade(1, "d1"), "SSS");
  EXPECT_EQ(p.f.tw.LogCount("pause: paused"), 2);
}

}  // namespace
