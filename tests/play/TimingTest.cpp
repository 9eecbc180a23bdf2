// The pure timing and grading rules of a play, as tables: the delayed sample, the hit window,
// where a sample lies on the lane, the tail still to come, the look-ahead; grades, scores,
// letters, the speed bonus and the colour set; and the play state's percentage and
// checkpoints.
#include <gtest/gtest.h>

#include "play/Grading.h"
#include "play/Judgement.h"
#include "play/PlayClock.h"
#include "play/PlayState.h"

namespace {

constexpr int W = 7200;  // 150 ms at 48 kHz

PlayClock Clock(int nowSample, float leadIn, int rate = 48000, float speed = 30) {
  PlayClock c;
  c.nowSample = nowSample;
  c.leadInTimeLeft = leadIn;
  c.sampleRate = rate;
  c.hitWindow = W;
  c.noteSpeed = speed;
  return c;
}

TEST(PlayClockTest, DelayedSampleHitOffsetAndMisses) {
  struct Case {
    int now;
    float leadIn;
    int rate;
    int delayed;
  };
  for (const Case& c : {Case{0, 3.0f, 48000, -144000}, Case{96000, 0, 48000, 96000},
                        Case{1000, 0.5f, 44100, 1000 - 22050}, Case{0, 0.0000104f, 48000, 0} /* trunc */}) {
    EXPECT_EQ(c.delayed, Clock(c.now, c.leadIn, c.rate).DelayedSample()) << c.now << " " << c.leadIn;
  }
  // A note due at 96000: the offset is largest when due, and it is missed one sample after
  // the window, not at it.
  struct Miss {
    int now;
    int offset;
    bool missed;
  };
  for (const Miss& m : {Miss{96000, W, false}, Miss{96000 - W, 0, false}, Miss{96000 + W, 0, false},
                        Miss{96000 + W + 1, -1, true}, Miss{96000 - 3000, W - 3000, false}}) {
    const PlayClock c = Clock(m.now, 0);
    EXPECT_EQ(m.offset, c.HitOffset(96000)) << m.now;
    EXPECT_EQ(m.missed, c.IsMissed(96000)) << m.now;
  }
}

TEST(PlayClockTest, PlacesOnTheLaneTailsAndLookAhead) {
  const PlayClock c = Clock(48000, 0);
  EXPECT_FLOAT_EQ(0.0f, c.TrackZ(48000));
  EXPECT_FLOAT_EQ(15.0f, c.TrackZ(72000));  // half a second ahead at 30 units per second
  EXPECT_FLOAT_EQ(-3.0f, c.TrackZ(43200));  // a tenth of a second past
  // A long note of half a second: whole before its start, a quarter of a second after it
  // half, nothing once it is over; 1600 samples are exactly 1 unit.
  EXPECT_FLOAT_EQ(15.0f, c.TailLength(60000, 84000));
  EXPECT_FLOAT_EQ(7.5f, c.TailLength(36000, 60000));
  EXPECT_FLOAT_EQ(0.0f, c.TailLength(20000, 44000));
  EXPECT_EQ(1.0f, c.TailLength(40000, 49600));
  EXPECT_FALSE(c.IsLongOver(48000));
  EXPECT_TRUE(c.IsLongOver(47999));
  // Look-ahead: whole seconds of travel of a 100-unit lane.
  EXPECT_EQ(3 * 48000, c.LookAhead(100));  // 3.33 s at 30
  EXPECT_EQ(3 * 48000, Clock(0, 0, 48000, 33).LookAhead(100));
  EXPECT_EQ(2 * 48000, Clock(0, 0, 48000, 50).LookAhead(100));
  EXPECT_EQ(7200, PlayClock::WindowInSamples(150, 48000));
  EXPECT_EQ(5733, PlayClock::WindowInSamples(130, 44100));
  PlayClock grace;
  for (const auto& [t, in] : {std::pair{0.0f, true}, {6.0f, true}, {6.01f, false}}) {
    grace.pauseTimeLeading = t;
    EXPECT_EQ(in, grace.InGracePeriod()) << t;
  }
}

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
  EXPECT_EQ(c.grade, Grading::GradeFor(a, W, c.p, c.grace));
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

TEST(GradingTest, ScoresOfEachGradeAtEachSpeed) {
  struct Case {
    float speed;
    bool endless;
    int s4, s3, s2, s1;
  };
  for (const Case& c :
       {Case{1.2f, false, 88, 55, 38, 27}, Case{1.1f, false, 84, 52, 36, 26}, Case{1.0f, false, 80, 50, 35, 25},
        Case{0.9f, false, 72, 45, 31, 22}, Case{0.8f, false, 64, 40, 28, 20}, Case{0.7f, false, 80, 50, 35, 25},
        Case{1.2f, true, 80, 50, 35, 25}}) {
    const int expected[5] = {0, c.s1, c.s2, c.s3, c.s4};
    for (int grade = 0; grade <= 4; ++grade)
      EXPECT_EQ(expected[grade], Grading::Score(grade, c.speed, c.endless))
          << "grade " << grade << " at " << c.speed << (c.endless ? " endless" : "");
  }
  const int points[5] = {0, 5, 7, 10, 10};
  for (int grade = 0; grade <= 4; ++grade) EXPECT_EQ(points[grade], Grading::AccuracyPoints(grade));
}

TEST(GradingTest, LettersBonusesAndColourSets) {
  struct Letter {
    float percent;
    const char* letter;
  };
  for (const Letter& l :
       {Letter{0, "D"}, Letter{59.99f, "D"}, Letter{60, "C"}, Letter{80, "B"}, Letter{90, "A"}, Letter{94, "S"},
        Letter{96.99f, "S"}, Letter{97, "SS"}, Letter{99.99f, "SS"}, Letter{100, "SSS"}, Letter{102, "SSS"}})
    EXPECT_EQ(l.letter, Grading::GradeLetter(l.percent)) << l.percent;
  EXPECT_EQ(0, Grading::PercentBonus(1.0f, 5));
  EXPECT_EQ(1, Grading::PercentBonus(1.1f, 5));
  EXPECT_EQ(2, Grading::PercentBonus(1.2f, 5));
  EXPECT_EQ(5, Grading::PercentBonus(0.9f, 5));
  struct Colour {
    bool sword, bought;
    int id, set;
  };
  for (const Colour& c : {Colour{false, false, 1, 0}, Colour{true, false, 1, 1}, Colour{false, true, 2, 2},
                          Colour{true, true, 3, 0}, Colour{true, false, 0, 0}})
    EXPECT_EQ(c.set, Grading::ColourSet(c.sword, c.bought, c.id)) << c.sword << c.bought << c.id;
}

Judgement Hit(int grade, int points, int score) {
  Judgement j;
  j.kind = "hit";
  j.grade = grade;
  j.accuracyPoints = points;
  j.scoreAdded = score;
  return j;
}

TEST(PlayStateTest, CountsJudgementsPercentageAndCheckpoints) {
  PlayState s;
  s.gameProgress = 0.5f;
  Judgement miss;
  miss.kind = "miss";
  s.Count(miss, 1000);
  EXPECT_FLOAT_EQ(0.0f, s.PerGradeNum);
  EXPECT_EQ("D", s.gradeString);
  EXPECT_EQ(1, s.missNum);
  EXPECT_EQ(1, s.MissNums);
  EXPECT_FALSE(s.has_ss);

  s = PlayState{};
  s.gameProgress = 0.5f;
  for (int i = 0; i < 9; ++i) s.Count(Hit(3, 10, 50), 1000);
  EXPECT_EQ(9, s.comboNum);
  s.Count(Hit(2, 7, 35), 5000);  // exactly 97 of 100 points
  EXPECT_FLOAT_EQ(97.0f, s.PerGradeNum);
  EXPECT_EQ("SS", s.gradeString);
  EXPECT_EQ(5000, s.recoverPointSampleSS);
  EXPECT_EQ(485, s.recoverScorePlayerSS);
  EXPECT_EQ(1000, s.recoverPointSampleSSS) << "the SSS checkpoint stays at the last note judged at 100 %";
  EXPECT_EQ(90, s.perNumRecover3S);
  EXPECT_TRUE(s.has_ss && s.has_sss);
  EXPECT_EQ(9, s.perfectNum);
  EXPECT_EQ(1, s.greatNum);
  EXPECT_TRUE(s.isHit);

  // A hold carried through counts a perfect and nothing else; a miss breaks the combo.
  Judgement hold;
  hold.kind = "hold";
  hold.grade = 3;
  s.Count(hold, 6000);
  EXPECT_EQ(10, s.perfectNum);
  EXPECT_EQ(485, s.nowScore);
  EXPECT_EQ(100, s.allperNum);
  s.Count(miss, 7000);
  EXPECT_EQ(0, s.comboNum);

  // Back to the SS checkpoint: its score and points.
  ASSERT_TRUE(s.RewindTo("SS"));
  EXPECT_EQ(485, s.nowScore);
  EXPECT_FLOAT_EQ(97.0f, s.PerGradeNum);
  EXPECT_FALSE(s.RewindTo("WJ"));

  // Speed 1.2 with every note perfect; a checkpoint this early in the song is not offered.
  PlayState fast;
  fast.PerfectNum = 2;
  fast.gameProgress = 0.04f;
  fast.Count(Hit(3, 10, 55), 7000);
  EXPECT_FLOAT_EQ(102.0f, fast.PerGradeNum);
  EXPECT_EQ("SSS", fast.gradeString);
  EXPECT_EQ(7000, fast.recoverPointSampleSSS);
  EXPECT_FALSE(fast.has_sss);
  Judgement gold = Hit(4, 10, 80);
  gold.gold = true;
  fast.Count(gold, 8000);
  EXPECT_EQ(1, fast.nowBoxNum);
}

}  // namespace
