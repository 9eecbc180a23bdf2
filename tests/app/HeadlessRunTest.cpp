// Headless runs: a run ends when the plays it asked for have ended, its report holds exactly
// those plays with their own judgements, and every play started is counted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/HeadlessRun.h"
#include "app/PlaySession.h"
#include "data/LevelData.h"
#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "screens/StartGameButtons.h"
#include "tests/play/PlayFixture.h"

namespace {

TEST(HeadlessRunTest, ARunEndsWithTheAskedPlaysAndReportsEachOnItsOwn) {
  struct Case {
    const char* name;
    bool tutorial;  // the first play is the tutorial
    bool autoplay;  // else nobody presses: a tutorial is failed
    int plays;
    std::vector<int> judgementsPerPlay;  // empty: a single report object is expected
    int judgementsIfSingle;
    int counted;  // plays of song 1 on d1 in the store at the end
  };
  const Case cases[] = {
      {"a song play", false, true, 1, {}, 2, 1},
      {"a failed tutorial ends the run", true, false, 1, {}, 1, 1},
      {"a failed tutorial reloads for a second play", true, false, 2, {1, 1}, 0, 2},
      {"a passed tutorial, then the song", true, true, 2, {1, 2}, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    ChartSpec song;  // "tsong1": song 1 on d1
    song.totalSamples = 48000 * 8;
    song.elect = {{48000 * 5, 48000 * 5, 1}, {48000 * 6, 48000 * 6, 2}};
    f.WriteChart(song);
    ChartSpec tutorial;
    tutorial.name = "beat1";
    tutorial.totalSamples = 48000 * 6;
    tutorial.elect = {{48000 * 4, 48000 * 4, 1}};
    f.WriteChart(tutorial);

    HeadlessRunOptions options;
    options.plays = c.plays;
    options.autoplay = c.autoplay;
    HeadlessRun run(f.tw.world(), options);
    f.UseSession(run.session());
    f.Start(1, "d1", false, /*tutorialDone=*/!c.tutorial);
    // No time site here: infinite energy time lets the menu's start through.
    PlayerPrefs::SetFloat("wuxianleft", 1e7f);
    for (int i = 0; i < 20000 && !run.Finished(); ++i) {
      run.BeforeFrame();
      f.StepFrames(1);
      // Back on the song list after the tutorial, the player starts the song.
      if (f.tw.world().activeSceneName() == "main" && !StartGameButtons::isIntoGame())
        if (GameObject* panel = GameObject::Find("StartPanel")) panel->GetComponent<StartGameButtons>()->StartGame();
    }
    ASSERT_TRUE(run.Finished());
    EXPECT_EQ(c.plays, run.endedPlays());
    if (c.tutorial && !c.autoplay && c.plays == 1) {
      const auto* controller = GameObject::Find("GameController")->GetComponent<RhythmGameController>();
      EXPECT_TRUE(controller->failToPlay->activeSelf()) << "still the failed play's scene, not a reload";
    }

    const nlohmann::json report = nlohmann::json::parse(run.ReportJson());
    if (c.judgementsPerPlay.empty()) {
      ASSERT_TRUE(report.is_object());
      EXPECT_EQ(c.judgementsIfSingle, int(report["judgements"].size()));
      EXPECT_EQ(1, report["song"]);
    } else {
      ASSERT_TRUE(report.is_array());
      ASSERT_EQ(c.judgementsPerPlay.size(), report.size());
      for (size_t i = 0; i < report.size(); ++i)
        EXPECT_EQ(c.judgementsPerPlay[i], int(report[i]["judgements"].size())) << "play " << i;
    }
    EXPECT_EQ(size_t(c.plays), run.SummaryLines().size());
    EXPECT_EQ(c.counted, LevelData::GetPlayTime(1, LevelData::Diff::d1));
  }
}

}  // namespace
