// The controller: dealing the chart to the lanes, percentage labels and checkpoints, the
// end of a song in level, endless and tutorial plays, and the saved best results.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "data/AnalyticsHooks.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/PlayHud.h"
#include "tests/play/PlayFixture.h"

extern char** environ;

namespace {

std::vector<int> Starts(const LaneController& lane) {
  std::vector<int> out;
  for (const NoteEvent& e : lane.laneEvents) out.push_back(e.startSample * 10 + e.payload % 10);
  return out;
}

TEST(DealingTest, PayloadsPickLanesAndElectComesBeforeLongAtTheSameSample) {
  PlayFixture f;
  ChartSpec chart;
  chart.elect = {{48000, 48000, 1}, {96000, 96000, 11}, {120000, 120000, 3}, {144000, 144000, 2}};
  chart.longs = {{48000, 60000, 1}, {144000, 150000, 2}};
  f.WriteChart(chart);
  f.Start();
  // start * 10 + last digit of the payload
  EXPECT_EQ((std::vector<int>{480001, 480001, 960001}), Starts(f.lane(1)));
  EXPECT_EQ((std::vector<int>{960001, 1440002, 1440002}), Starts(f.lane(2)));
  EXPECT_EQ(48000, f.lane(1).laneEvents[0].endSample) << "the tap of Elect first";
  EXPECT_EQ(60000, f.lane(1).laneEvents[1].endSample) << "then the held note of long";
  EXPECT_EQ(144000, f.lane(2).laneEvents[1].endSample);
}

TEST(PercentageTest, LabelsAndCheckpointsFollowEveryJudgedNote) {
  PlayFixture f;
  ChartSpec chart;
  f.WriteChart(chart);
  f.Start();
  RhythmGameController& c = f.controller();
  PlayState& s = c.state();
  PlayHud& hud = *c.hud;
  s.PerfectNum = 0;
  s.gameProgress = 0.5f;
  c.nowSample = 1000;
  // A miss before any hit: 0.00 % and D.
  c.countPerAndScore(0, 0);
  EXPECT_EQ("0.00%", hud.PerGrade->text);
  EXPECT_EQ("D", hud.gradeText->text);
  EXPECT_EQ("+ 0", hud.addingScore->text);
  EXPECT_FALSE(s.has_ss);

  // Exactly 97 of 100 points: nine perfects and a great.
  s.perNum = 0;
  s.allperNum = 0;
  for (int i = 0; i < 9; ++i) c.countPerAndScore(10, 50);
  c.nowSample = 5000;
  c.countPerAndScore(7, 35);
  EXPECT_FLOAT_EQ(97.0f, s.PerGradeNum);
  EXPECT_EQ("97.00%", hud.PerGrade->text);
  EXPECT_EQ("SS", s.gradeString);
  EXPECT_EQ(5000, s.recoverPointSampleSS);
  EXPECT_EQ(100, s.allperNumRecover2S);
  EXPECT_EQ(97, s.perNumRecover2S);
  EXPECT_EQ(s.nowScore, s.recoverScorePlayerSS);
  EXPECT_TRUE(s.has_ss);
  EXPECT_EQ(1000, s.recoverPointSampleSSS) << "the SSS checkpoint stays at the last note judged at 100 %";
  EXPECT_EQ(90, s.perNumRecover3S);

  // Speed 1.2 with every note perfect: 102.00 % and SSS, and the SSS checkpoint.
  s.perNum = s.allperNum = 0;
  s.PerfectNum = 2;
  c.nowSample = 7000;
  c.countPerAndScore(10, 55);
  EXPECT_EQ("102.00%", hud.PerGrade->text);
  EXPECT_EQ("SSS", hud.gradeText->text);
  EXPECT_EQ(7000, s.recoverPointSampleSSS);
  EXPECT_TRUE(s.has_sss);

  // A checkpoint this early in the song is not offered.
  s.gameProgress = 0.04f;
  c.countPerAndScore(10, 55);
  EXPECT_FALSE(s.has_sss);
}

TEST(ReviveTest, RewindToTheSSCheckpointRestoresItsScore) {
  PlayFixture f;
  ChartSpec chart;
  chart.elect = {{48000, 48000, 1}, {240000, 240000, 1}};
  f.WriteChart(chart);
  f.Start();
  f.StepUntilDelayed(-40000);
  ASSERT_EQ(1u, f.lane(1).trackedNotes.size()) << "the first note is on its way";
  RhythmGameController& c = f.controller();
  c.state().recoverPointSampleSS = 96000;
  c.state().recoverScorePlayerSS = 1234;
  c.state().perNumRecover2S = 97;
  c.state().allperNumRecover2S = 100;
  c.state().PerfectNum = 0;
  c.PlayMusic2("SS");
  EXPECT_EQ(96000, c.recoverPointSample);
  EXPECT_EQ(1234, c.state().nowScore);
  EXPECT_EQ("1234", c.hud->scoreText->text);
  EXPECT_EQ("97.00%", c.hud->PerGrade->text);
  EXPECT_FLOAT_EQ(2.0f, c.leadInTimeLeft);
  EXPECT_NE(0, c.RecoverRequests());
  f.StepFrames(1);
  EXPECT_EQ(0u, f.lane(1).trackedNotes.size()) << "the lanes drop their notes";
  EXPECT_EQ(1, f.lane(1).pendingEventIdx) << "and skip the events before the checkpoint";
}

TEST(SongEndTest, LevelPlayEndsTenThousandSamplesBeforeTheClipEndsAndStoresTheBest) {
  PlayFixture f;
  ChartSpec chart;
  chart.totalSamples = 48000 * 10;
  chart.elect = {{48000 * 7, 48000 * 7, 1}, {48000 * 8, 48000 * 8, 2}};
  f.WriteChart(chart);
  f.Autoplay();
  f.Start();
  RhythmGameController& c = f.controller();
  for (int i = 0; i < 4000 && !c.state().isPass; ++i) f.StepFrames(1);
  ASSERT_TRUE(c.state().isPass);
  EXPECT_GE(c.nowSample, chart.totalSamples - 10000);
  EXPECT_LT(c.nowSample, chart.totalSamples - 10000 + 750) << "found in the first frame past the mark";
  f.StepUntilEnded();
  ASSERT_TRUE(f.ended());
  EXPECT_EQ(160, c.state().nowScore);
  EXPECT_EQ(2, f.center().GameState);
  EXPECT_TRUE(Log::Contains("levelScore160"));
  EXPECT_TRUE(Log::Contains("GAME OVER!"));
  EXPECT_EQ(160, LevelData::GetScore(1, "d1"));
  EXPECT_EQ("SSS", LevelData::GetGrade(1, "d1"));
}

TEST(SongEndTest, EndlessPlayRestartsThreeSecondsAfterTheEndWithItsTempo) {
  PlayFixture f;
  ChartSpec chart;
  chart.totalSamples = 48000 * 8;
  chart.elect = {{48000 * 5, 48000 * 5, 1}};
  f.WriteChart(chart);
  f.Autoplay();
  f.Start(1, "d1", /*endless=*/true);
  RhythmGameController& c = f.controller();
  for (int i = 0; i < 4000 && !c.isPauseState; ++i) f.StepFrames(1);
  ASSERT_TRUE(c.isPauseState) << "paused at the song's end";
  const float tempo = c.WJSpeed;
  EXPECT_GT(tempo, 1.0f);
  f.StepFrames(3 * 64 + 2);
  EXPECT_TRUE(Log::Contains("等待了3秒继续开始新的一轮"));
  EXPECT_FALSE(c.isPauseState);
  EXPECT_GT(c.timeLeftToPlay, 1.5f) << "a fresh 2-second lead-in";
  f.StepFrames(4 * 64);
  EXPECT_GT(c.WJSpeed, tempo) << "the tempo carries over and keeps rising";
  EXPECT_LT(c.nowSample, 48000 * 5) << "the song plays again from its start";
  EXPECT_FALSE(f.ended());
}

TEST(SongEndTest, TutorialEndsWhenTheMusicStopsAndHealthIsNeverLost) {
  PlayFixture f;
  ChartSpec chart;
  chart.name = "beat1";
  chart.totalSamples = 48000 * 6;
  chart.elect = {{48000 * 4, 48000 * 4, 1}};
  f.WriteChart(chart);
  f.Start(1, "d1", false, /*tutorialDone=*/false);
  RhythmGameController& c = f.controller();
  EXPECT_EQ("beat", c.kgyName);
  f.StepUntilDelayed(48000 * 4 + 8000);
  EXPECT_EQ(1, c.state().MissNums);
  EXPECT_EQ(6, c.state().hp) << "misses cost no health in the tutorial";
  for (int i = 0; i < 2000 && !c.failToPlay->activeSelf(); ++i) f.StepFrames(1);
  EXPECT_TRUE(c.failToPlay->activeSelf()) << "grade D: the tutorial is failed once the music stops";
  EXPECT_FALSE(c.finishUI->activeSelf());
}

// What the play scene reports to analytics: "First_teach" when a play opens with the tutorial,
// the game-over event once when a level play's music ends (a tutorial's end is not one).
TEST(AnalyticsTest, AFinishedPlayReportsGameOverOnceAndATutorialPlayFirstTeach) {
  for (const bool tutorial : {false, true}) {
    SCOPED_TRACE(tutorial ? "tutorial" : "level play");
    std::vector<std::string> reported;
    PlayFixture f;
    AnalyticsHooks& hooks = AnalyticsHooks::Current();
    hooks.game_over = [&](float, float) { reported.push_back("game_over"); };
    hooks.agent_event = [&](const std::string& label) { reported.push_back(label); };
    ChartSpec chart;
    chart.name = tutorial ? "beat1" : "tsong1";
    chart.totalSamples = 48000 * 6;
    chart.elect = {{48000 * 4, 48000 * 4, 1}};
    f.WriteChart(chart);
    f.Autoplay();
    f.Start(1, "d1", false, /*tutorialDone=*/!tutorial);
    EXPECT_EQ(reported, tutorial ? std::vector<std::string>{"First_teach"} : std::vector<std::string>{});
    f.StepUntilEnded();
    ASSERT_TRUE(f.ended());
    f.StepFrames(64);
    EXPECT_EQ(reported, tutorial ? std::vector<std::string>{"First_teach"} : std::vector<std::string>{"game_over"});
  }
}

// A play whose chart is gone or broken does not run: the player is told why, the log says so,
// nothing is judged or stored, and the main menu follows after a moment.
TEST(RefusedPlayTest, AMissingOrBrokenChartIsRefusedAndNothingIsStored) {
  struct Case {
    const char* what;
    bool deleteFile;
    std::vector<NoteEvent> elect;
  };
  const int t = 48000 * 4;
  for (const Case& c : {Case{"deleted chart", true, {{t, t, 1}}},
                        Case{"a start after its end", false, {{t, t, 1}, {t + 9000, t + 4000, 2}}}}) {
    SCOPED_TRACE(c.what);
    PlayFixture f;
    ChartSpec chart;
    chart.elect = c.elect;
    f.WriteChart(chart);
    if (c.deleteFile) std::filesystem::remove(std::filesystem::path(Resources::Root()) / "Chartbook" / "tsong1.json");
    f.Start();
    f.tw.world().RegisterScene("main", [] { GameObject::Create("MainMenu"); });  // a menu that stays
    RhythmGameController& ctl = f.controller();
    EXPECT_TRUE(ctl.refused());
    EXPECT_TRUE(Log::Contains(
        "RhythmGameController: cannot play: This song's chart (Chartbook/tsong1) is missing or broken, so it "
        "cannot be played.",
        LogLevel::Error));
    GameObject* panel = GameObject::Find("PlayError");
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ("This song's chart (Chartbook/tsong1) is missing or broken, so it cannot be played.",
              ctl.hud->errorText->text);
    EXPECT_TRUE(f.ended()) << "a headless run is told the play is over";
    f.StepFrames(64 * 2);
    EXPECT_TRUE(ctl.isPauseState);
    EXPECT_FALSE(ctl.state().isPass);
    EXPECT_EQ(0u, f.judgements().size());
    EXPECT_EQ(0, ctl.state().allperNum);
    EXPECT_EQ("Game", SceneManager::GetActiveSceneName());
    f.StepFrames(64 * 2);
    EXPECT_EQ("main", SceneManager::GetActiveSceneName()) << "back to the menu after a moment";
    for (const LogLine& line : Log::Lines()) EXPECT_NE(0u, line.text.rfind("levelScore", 0)) << line.text;
    EXPECT_FALSE(Log::Contains("GAME OVER!"));
    EXPECT_EQ(0, LevelData::GetScore(1, "d1"));
    EXPECT_EQ("W", LevelData::GetGrade(1, "d1")) << "no grade was ever stored";
    Log::Clear();
  }
}

TEST(SaveTest, APlaysBestResultsAreInTheStoreFileAfterTheWorldIsGone) {
  const auto dir = std::filesystem::temp_directory_path() / ("sb-save-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    PlayFixture f;
    f.UseStore(std::make_shared<SqlitePreferenceStore>((dir / "prefs.sqlite").string()));
    ChartSpec chart;
    chart.name = "tsong2";
    chart.totalSamples = 48000 * 9;
    chart.elect = {{48000 * 7, 48000 * 7, 1}};
    f.WriteChart(chart);
    f.Autoplay();
    f.Start(1, "d2");
    f.StepUntilEnded();
    ASSERT_TRUE(f.ended());
  }
  {
    TestWorld later;
    auto store = std::make_shared<SqlitePreferenceStore>((dir / "prefs.sqlite").string());
    later.world().SetService<PreferenceStore>(store);
    EXPECT_EQ(80, LevelData::GetScore(1, "d2"));
    EXPECT_EQ("SSS", LevelData::GetGrade(1, "d2"));
    EXPECT_EQ(0, LevelData::GetScore(1, "d1"));
  }
  std::filesystem::remove_all(dir);
}

// A chart that does not fit its song's clip is not played: the play would take its length
// from one clip and play another, or judge in the wrong samples. The play ends at once with
// the reason in the log, judging nothing and storing no score.
TEST(SongEndTest, AChartThatDoesNotFitTheSongsClipIsRefusedAndThePlayEnds) {
  struct Case {
    const char* name;
    std::string clip;
    int sampleRate;
    bool clipExists;
    const char* logged;
  };
  const Case cases[] = {
      {"another song's clip", "other", 0, true, "is timed for clip other, not for tsong"},
      {"an unknown clip", "nosuch", 0, false, "is timed for clip nosuch, not for tsong"},
      {"the song's clip is missing", "", 0, false, "names clip tsong, which is not there"},
      {"another sample rate", "", 44100, true, "is timed at 44100 Hz but clip tsong plays at 48000 Hz"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PlayFixture f;
    ChartSpec song;  // the song's own clip "tsong", 20 s long, through another difficulty's chart
    song.name = "tsong2";
    song.totalSamples = 48000 * 20;
    song.clipExists = k.clip.empty() ? k.clipExists : true;
    f.WriteChart(song);
    ChartSpec chart;
    chart.totalSamples = 48000 * 20;
    chart.elect = {{48000 * 3, 48000 * 3, 1}};
    chart.clip = k.clip;
    chart.sampleRate = k.sampleRate;
    chart.clipExists = k.clipExists;
    f.WriteChart(chart);
    f.Autoplay();
    f.Start(1, "d1");
    f.StepUntilEnded(64 * 10);
    EXPECT_TRUE(f.ended()) << "the play ends instead of running on";
    int logged = 0;
    for (const LogLine& line : Log::Lines()) logged += line.text.find(k.logged) != std::string::npos;
    EXPECT_EQ(1, logged) << k.logged;
    EXPECT_TRUE(f.judgements().empty());
    EXPECT_EQ(0, LevelData::GetScore(1, "d1"));
  }
}

// Another process holds the store's write lock for 2.5 s while a play runs and makes a new
// best. No frame waits on the lock (each frame's commit takes a few milliseconds at most; the
// bound below is loose for slow sanitizer builds), saving is reported once as stopped and once
// as working again, and the best is in the file afterwards.
TEST(SaveTest, ABestMadeWhileAnotherProcessLocksTheStoreIsSavedOnceTheLockIsGone) {
  const auto dir = std::filesystem::temp_directory_path() / ("sb-lock-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  { SqlitePreferenceStore warm(path); }
  // The locker: the sqlite3 shell takes the write lock, sleeps 2.5 s, and lets go. It waits
  // for the lock rather than failing when the probe below happens to hold it for a moment.
  const char* argv[] = {
      "sqlite3",          path.c_str(), ".timeout 15000", "BEGIN IMMEDIATE", "INSERT INTO prefs VALUES('locker', 0, 1)",
      ".shell sleep 2.5", "COMMIT",     nullptr};
  pid_t locker = 0;
  ASSERT_EQ(0, posix_spawnp(&locker, "sqlite3", nullptr, nullptr, const_cast<char**>(argv), environ));
  auto locked = [&] {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const bool busy = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    if (!busy) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return busy;
  };
  for (int i = 0; i < 15000 && !locked(); ++i) usleep(1000);  // a loaded machine starts it slowly
  ASSERT_TRUE(locked()) << "the locker holds the write lock";

  double slowestFrameMs = 0;
  int frames = 0;
  {
    PlayFixture f;
    auto store = std::make_shared<SqlitePreferenceStore>(path);
    f.UseStore(store);
    f.tw.world().AddHook(FramePhase::EndOfFrame, [store] { store->Commit(); });
    ChartSpec chart;
    chart.name = "tsong2";
    chart.totalSamples = 48000 * 9;
    chart.elect = {{48000 * 7, 48000 * 7, 1}};
    f.WriteChart(chart);
    f.Autoplay();
    f.Start(1, "d2");
    auto step = [&] {
      const auto t0 = std::chrono::steady_clock::now();
      f.StepFrames(1);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      slowestFrameMs = std::max(slowestFrameMs, ms);
      ++frames;
    };
    while (frames < 20000 && !f.ended()) step();
    ASSERT_TRUE(f.ended());
    EXPECT_TRUE(locked()) << "the best was made while the store was locked";
    EXPECT_GT(store->pendingWrites(), 0u);
    // The game runs on at about 60 frames a second until the lock is gone and the store saved.
    for (int i = 0; i < 600 && store->pendingWrites() > 0; ++i) {
      step();
      usleep(16000);
    }
    EXPECT_EQ(0u, store->pendingWrites());
    int stopped = 0, again = 0;
    for (const LogLine& line : Log::Lines()) {
      stopped += line.text.find("cannot save now (database is locked)") != std::string::npos;
      again += line.text.find("saving again") != std::string::npos;
    }
    EXPECT_EQ(1, stopped);
    EXPECT_EQ(1, again);
  }
  int status = 0;
  waitpid(locker, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_LT(slowestFrameMs, 100.0) << "over " << frames << " frames";
  {
    TestWorld later;
    later.world().SetService<PreferenceStore>(std::make_shared<SqlitePreferenceStore>(path));
    EXPECT_EQ(80, LevelData::GetScore(1, "d2"));
    EXPECT_EQ("SSS", LevelData::GetGrade(1, "d2"));
    EXPECT_EQ(1, PlayerPrefs::GetInt("locker", 0)) << "the other process's write is kept too";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
