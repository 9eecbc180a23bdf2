// Judgement of presses in a play: grades by the offset in the window, the grace period, late
// notes, long notes (holds and releases at every speed), empty taps, and the score of each
// grade at each speed as the lane reports it.
#include <gtest/gtest.h>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/Grading.h"
#include "play/LaneController.h"
#include "play/NoteObject.h"
#include "play/PlayHud.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr int W = 7200;  // 150 ms at 48 kHz: "d1" of a song under 6 stars

struct ScoreCase {
  float speed;
  int s4, s3, s2, s1;
};

class ScoreTable : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTable, ScoreOfEachGradeAtASpeed) {
  const ScoreCase c = GetParam();
  PlayFixture f;
  ChartSpec chart;
  f.WriteChart(chart);
  f.Start();
  LaneController& lane = f.lane(1);
  lane.songSpeed = c.speed;
  RhythmGameController& gc = f.controller();
  const int expected[5] = {0, c.s1, c.s2, c.s3, c.s4};
  for (int grade = 4; grade >= 1; --grade) {
    const int before = gc.state().nowScore;
    lane.SetHitlevel(grade, nullptr);
    EXPECT_EQ(expected[grade], gc.state().nowScore - before) << "grade " << grade << " at speed " << c.speed;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScoreTable,
                         ::testing::Values(ScoreCase{1.2f, 88, 55, 38, 27}, ScoreCase{1.1f, 84, 52, 36, 26},
                                           ScoreCase{1.0f, 80, 50, 35, 25}, ScoreCase{0.9f, 72, 45, 31, 22},
                                           ScoreCase{0.8f, 64, 40, 28, 20}, ScoreCase{0.7f, 80, 50, 35, 25}));

// The lane judges a press against the clock of the frame it arrives in.
TEST(LaneJudgementTest, PressesAreGradedByTheirOffsetAndLateNotesAreMissed) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 8;  // well after the 6-second grace period
  chart.elect = {{t, t, 1}, {t + 48000, t + 48000, 1}, {t + 96000, t + 96000, 2}};
  f.WriteChart(chart);
  f.Script({{t + int(0.4f * W), 1, true},
            {t + int(0.4f * W) + 1500, 1, false},
            {t + 48000 + int(0.75f * W), 1, true},
            {t + 48000 + int(0.75f * W) + 1500, 1, false}});
  f.Start();
  f.StepUntilDelayed(t + 96000 + W + 2000);
  const auto& j = f.judgements();
  ASSERT_EQ(3u, j.size());
  for (int i = 0; i < 2; ++i) {
    const int a = W - std::abs(j[i].judgedAt - j[i].startSample);
    EXPECT_EQ(Grading::GradeFor(a, W, 0.52f, false), j[i].grade);
    EXPECT_LT(j[i].judgedAt - j[i].startSample, int(0.4f * W) + 48000 * (i) + 750 + int(0.35f * W) * i);
  }
  EXPECT_EQ(3, j[0].grade);
  EXPECT_EQ(1, j[1].grade);
  EXPECT_EQ("miss", j[2].kind);
  EXPECT_EQ(2, j[2].lane);
  EXPECT_EQ(1, f.center().state().perfectNum);
  EXPECT_EQ(1, f.center().state().goodNum);
  EXPECT_EQ(1, f.center().state().missNum);
  EXPECT_EQ(5, f.controller().state().hp);
  EXPECT_EQ("1", f.controller().hud->MissNum->text);
}

TEST(LaneJudgementTest, InTheFirstSixSecondsEveryHitIsSuperPerfect) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 2;  // 2 s into the music: 5 s after play started with the lead-in
  chart.elect = {{t, t, 1}};
  f.WriteChart(chart);
  f.Script({{t + int(0.75f * W), 1, true}, {t + int(0.75f * W) + 1500, 1, false}});
  f.Start();
  f.StepUntilDelayed(t + W + 1000);
  ASSERT_EQ(1u, f.judgements().size());
  EXPECT_EQ(4, f.judgements()[0].grade);
  EXPECT_LE(f.controller().PauseTimeLeading, 6.0f + 1.0f);
}

TEST(LaneJudgementTest, OnePressJudgesOnlyTheOlderOfTwoNotesInTheWindow) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 8;
  chart.elect = {{t, t, 1}, {t + 2000, t + 2000, 1}};
  f.WriteChart(chart);
  f.Script({{t, 1, true}});
  f.Start();
  f.StepUntilDelayed(t + 1000);
  ASSERT_EQ(1u, f.judgements().size());
  EXPECT_EQ(t, f.judgements()[0].startSample);
}

TEST(LongNoteTest, HoldingToTheEndScoresOnlyTheHeadAndEarlyReleaseIsAMiss) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 8;
  chart.longs = {{t, t + 48000, 1}, {t + 96000, t + 144000, 2}};
  f.WriteChart(chart);
  f.Script({{t, 1, true},
            {t + 48000 + 2000, 1, false},  // held past its end
            {t + 96000, 2, true},
            {t + 96000 + 12000, 2, false}});  // let go with 0.75 s of tail left
  f.Start();
  f.StepUntilDelayed(t + 144000 + W + 2000);
  const auto& j = f.judgements();
  ASSERT_EQ(3u, j.size());
  EXPECT_EQ("hit", j[0].kind);
  EXPECT_EQ(80, j[0].scoreAdded);
  EXPECT_EQ("hit", j[1].kind);
  EXPECT_EQ(2, j[1].lane);
  EXPECT_EQ("miss", j[2].kind);
  EXPECT_EQ(2, j[2].lane);
  EXPECT_EQ(160, f.controller().state().nowScore);
  EXPECT_EQ(0, f.controller().state().comboNum);
}

struct ReleaseCase {
  float speed;      // the player's speed factor: the pitch of the music
  int tailSamples;  // tail left when the key is let go; 1600 samples are 1 unit at 30 units/s
  bool miss;
};

class ReleaseTable : public ::testing::TestWithParam<ReleaseCase> {};

// A long note is let go in a frame where exactly `tailSamples` of its tail are left: up to
// 1 unit of tail is a clean release, more is a miss, at any speed.
TEST_P(ReleaseTable, ReleaseIsJudgedOnTheTailOfItsFrame) {
  const ReleaseCase c = GetParam();
  // The frames of a play fall on the same delayed samples every run: find one to let go in.
  int release = 0;
  {
    PlayFixture dry;
    dry.WriteChart(ChartSpec{});
    dry.SetSpeed(c.speed);
    dry.Start();
    dry.StepUntilDelayed(48000 * 8);
    dry.StepFrames(3);
    release = dry.controller().DelayedSample();
  }
  PlayFixture f;
  ChartSpec chart;
  const int start = release - 24000;
  chart.longs = {{start, release + c.tailSamples, 1}};
  f.WriteChart(chart);
  f.SetSpeed(c.speed);
  f.Script({{start, 1, true}, {release, 1, false}});
  f.Start();
  f.StepUntilDelayed(release);
  ASSERT_EQ(release, f.controller().DelayedSample()) << "the release falls on a frame";
  f.StepUntilDelayed(release + c.tailSamples + W);
  const auto& j = f.judgements();
  ASSERT_GE(j.size(), 1u);
  EXPECT_EQ("hit", j[0].kind);
  const bool missed = j.size() == 2 && j[1].kind == "miss";
  EXPECT_EQ(c.miss, missed) << "speed " << c.speed << ", " << c.tailSamples << " samples of tail";
  EXPECT_EQ(c.miss ? 1u : 0u, unsigned(f.center().state().missNum));
  EXPECT_EQ(c.miss ? 0 : 1, f.controller().state().comboNum);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ReleaseTable,
                         ::testing::Values(ReleaseCase{1.0f, 1600, false}, ReleaseCase{1.0f, 960, false},
                                           ReleaseCase{1.2f, 1600, false}, ReleaseCase{1.2f, 960, false},
                                           ReleaseCase{3.0f, 1600, false}, ReleaseCase{3.0f, 960, false},
                                           // more than 1 unit left is letting go early
                                           ReleaseCase{1.0f, 1601, true}, ReleaseCase{3.0f, 2400, true}));

TEST(LongNoteTest, AShortHeldNoteCarriedThroughCountsAPerfectWithoutScore) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 8;
  // At 30 units per second, 0.02 s is 0.6 units of tail: at most 1 unit.
  chart.longs = {{t, t + 960, 1}};
  f.WriteChart(chart);
  f.Script({{t - 20000, 1, true}});  // held from before the note came
  f.Start();
  f.StepUntilDelayed(t + 3000);
  const auto& j = f.judgements();
  ASSERT_EQ(1u, j.size());
  EXPECT_EQ("hold", j[0].kind);
  EXPECT_EQ(3, j[0].grade);
  EXPECT_EQ(0, f.controller().state().nowScore);
  EXPECT_EQ(1, f.center().state().perfectNum);
}

TEST(LongNoteTest, LengthAndTailFollowTheClock) {
  PlayFixture f;
  ChartSpec chart;
  const int t = 48000 * 8;
  chart.longs = {{t, t + 24000, 1}};
  f.WriteChart(chart);
  f.Start();
  f.StepUntilDelayed(t - 48000);
  LaneController& lane = f.lane(1);
  ASSERT_FALSE(lane.trackedNotes.empty());
  NoteObject* note = lane.trackedNotes.front();
  EXPECT_TRUE(note->isLongNote);
  EXPECT_FLOAT_EQ(15.0f, note->length);  // half a second at 30 units per second
  EXPECT_FLOAT_EQ(15.5f, note->redTail->localPosition.z);
  EXPECT_EQ(Time::frameCount(), f.controller().clock().frame) << "the clock is this frame's";
  f.StepUntilDelayed(t + 6000);  // inside its window, not yet missed
  EXPECT_FLOAT_EQ(f.controller().clock().TailLength(t, t + 24000), note->length);
  EXPECT_LT(note->length, 15.0f);
  EXPECT_GE(note->length, 11.25f);
}

struct EmptyTapCase {
  float gap;
  int hpLost;
};

class EmptyTaps : public ::testing::TestWithParam<EmptyTapCase> {};

// Four taps with no note in the window, `gap` seconds apart.
TEST_P(EmptyTaps, QuickEmptyTapsCostHealthFromTheThird) {
  const EmptyTapCase c = GetParam();
  PlayFixture f;
  ChartSpec chart;
  chart.totalSamples = 48000 * 30;
  const int first = 48000 * 8;
  // A note already on the lane but not yet in its window while the taps come.
  const int note = first + int(2.6f * 48000);
  chart.elect = {{note, note, 1}};
  f.WriteChart(chart);
  std::vector<ScriptedPress> taps;
  for (int i = 0; i < 4; ++i) {
    const int at = first + int(c.gap * 48000 * float(i));
    taps.push_back({at, 1, true});
    taps.push_back({at + 3000, 1, false});
  }
  f.Script(taps);
  f.Start();
  f.StepUntilDelayed(first + int(c.gap * 48000 * 3) + 4000);
  EXPECT_EQ(6 - c.hpLost, f.controller().state().hp);
  if (c.hpLost > 0) {
    EXPECT_TRUE(f.controller().warningShow->activeSelf());
    f.StepFrames(64 * 2 + 4);
    EXPECT_FALSE(f.controller().warningShow->activeSelf()) << "the warning hides 2 s after the last penalty";
  } else {
    EXPECT_FALSE(f.controller().warningShow->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Gaps, EmptyTaps, ::testing::Values(EmptyTapCase{0.5f, 2}, EmptyTapCase{0.7f, 0}));

}  // namespace
