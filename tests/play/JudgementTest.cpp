// Judgement of presses: grades by the offset in the window, the grace period, misses at the
// window's edge, long notes, empty taps, and the score of each grade at each speed.
#include <gtest/gtest.h>

#include "data/FixedData.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/LaneController.h"
#include "play/NoteObject.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr int W = 7200;  // 150 ms at 48 kHz: "d1" of a song under 6 stars

struct GradeCase {
  float fraction;  // of the window, after the note's start
  float p;
  bool grace;
  int grade;
};

class GradeTable : public ::testing::TestWithParam<GradeCase> {};

TEST_P(GradeTable, GradeOfAnOffsetInTheWindow) {
  const GradeCase c = GetParam();
  const int a = W - int(c.fraction * W);
  EXPECT_EQ(c.grade, NoteObject::GradeFor(a, W, c.p, c.grace));
}

INSTANTIATE_TEST_SUITE_P(Cases, GradeTable,
                         ::testing::Values(GradeCase{0.2f, 0.52f, false, 4}, GradeCase{0.4f, 0.52f, false, 3},
                                           GradeCase{0.6f, 0.52f, false, 2}, GradeCase{0.75f, 0.52f, false, 1},
                                           GradeCase{0.2f, 0.45f, false, 4}, GradeCase{0.4f, 0.45f, false, 3},
                                           GradeCase{0.6f, 0.45f, false, 2}, GradeCase{0.75f, 0.45f, false, 1},
                                           // within the first 6 seconds every grade is super perfect
                                           GradeCase{0.4f, 0.52f, true, 4}, GradeCase{0.6f, 0.45f, true, 4},
                                           GradeCase{0.75f, 0.52f, true, 4},
                                           // with p at or under 0.3 there is no great
                                           GradeCase{0.6f, 0.3f, false, 3}));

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
    const int before = gc.nowScore;
    lane.SetHitlevel(grade, nullptr);
    EXPECT_EQ(expected[grade], gc.nowScore - before) << "grade " << grade << " at speed " << c.speed;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ScoreTable,
                         ::testing::Values(ScoreCase{1.2f, 88, 55, 38, 27}, ScoreCase{1.1f, 84, 52, 36, 26},
                                           ScoreCase{1.0f, 80, 50, 35, 25}, ScoreCase{0.9f, 72, 45, 31, 22},
                                           ScoreCase{0.8f, 64, 40, 28, 20}, ScoreCase{0.7f, 80, 50, 35, 25}));

TEST(NoteMissTest, MissedOneSampleAfterTheWindowButNotAtIt) {
  TestWorld tw;
  GameObject* host = GameObject::Create("GameController");
  host->SetActive(false);  // no start steps: the clock is set by hand
  RhythmGameController* gc = host->AddComponent<RhythmGameController>();
  gc->hitWindowRangeInSamples = W;
  gc->leadInTimeLeft = 0;
  GameObject* noteGo = GameObject::Create("Note");
  NoteObject* note = noteGo->AddComponent<NoteObject>();
  note->gameController = gc;
  note->trackedEvent = {96000, 96000, 1};
  note->hitWindow = W;

  gc->nowSample = 96000 + W;
  note->NoteMissed();
  EXPECT_FALSE(note->bMissed);
  gc->nowSample = 96000 + W + 1;
  note->NoteMissed();
  EXPECT_TRUE(note->bMissed);
}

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
    EXPECT_EQ(NoteObject::GradeFor(a, W, 0.52f, false), j[i].grade);
    EXPECT_LT(j[i].judgedAt - j[i].startSample, int(0.4f * W) + 48000 * (i) + 750 + int(0.35f * W) * i);
  }
  EXPECT_EQ(3, j[0].grade);
  EXPECT_EQ(1, j[1].grade);
  EXPECT_EQ("miss", j[2].kind);
  EXPECT_EQ(2, j[2].lane);
  EXPECT_EQ(1, f.center().perfectNum);
  EXPECT_EQ(1, f.center().goodNum);
  EXPECT_EQ(1, f.center().missNum);
  EXPECT_EQ(5, f.controller().hp);
  EXPECT_EQ("1", f.controller().MissNum->text);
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
  EXPECT_EQ(160, f.controller().nowScore);
  EXPECT_EQ(0, f.controller().comboNum);
}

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
  EXPECT_EQ(0, f.controller().nowScore);
  EXPECT_EQ(1, f.center().perfectNum);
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
  EXPECT_EQ(6 - c.hpLost, f.controller().hp);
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
