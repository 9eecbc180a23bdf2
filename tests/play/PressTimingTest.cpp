// Presses judged at their own moment: key presses stamped between two frames are judged at the
// sample of their stamp, several in one frame each in turn; scripted presses land on their
// exact sample and the grade edges hold there; a press that hits is heard before its frame,
// unless a widget takes it. The player's delay moves every judging moment by its amount.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "play/AudioManager.h"
#include "play/Grading.h"
#include "play/LaneController.h"
#include "tests/play/PlayFixture.h"

namespace {

constexpr int W = 7200;       // 150 ms at 48 kHz
constexpr int S = 48000 * 8;  // well after the 6-second grace period

int GradeAt(int judgedAt, int start) { return Grading::GradeFor(W - std::abs(judgedAt - start), W, 0.52f, false); }

// A play of `chart` stopped at the first frame whose delayed sample reaches `until`; presses
// are then scripted in samples after that frame (each k samples after it is k / 48000 s).
class BetweenFrames {
 public:
  explicit BetweenFrames(const ChartSpec& chart, int until) : script_(&Input::System()) {
    f.WriteChart(chart);
    f.Start();
    f.StepUntilDelayed(until);
    frameDelayed = f.controller().DelayedSample();
    frameTime_ = f.tw.world().time().realtimeSinceStartup;
  }
  // The lane-1 key going down or up `samples` (and a half, clear of rounding) after the frame.
  void Key(double samples, bool down) {
    const double at = frameTime_ + (samples + 0.5) / PlayFixture::kRate;
    script_.AtTime(at, down ? InputEvent::KeyDown(KeyCode::F) : InputEvent::KeyUp(KeyCode::F));
  }
  PlayFixture f;
  int frameDelayed = 0;

 private:
  ScriptedInput script_;
  double frameTime_ = 0;
};

TEST(PressTimingTest, APressBetweenFramesIsJudgedAtItsOwnSample) {
  ChartSpec chart;
  chart.elect = {{S, S, 1}};
  for (int k : {1, 150, 375, 600, 749}) {
    BetweenFrames p(chart, S - 1500);
    p.Key(k, true);
    p.Key(k + 2000, false);
    p.f.StepFrames(1);
    const auto& j = p.f.judgements();
    ASSERT_EQ(1u, j.size()) << k;
    EXPECT_EQ(p.frameDelayed + k, j[0].judgedAt) << k << " samples after the frame";
    EXPECT_EQ(GradeAt(j[0].judgedAt, S), j[0].grade) << k;
  }
}

TEST(PressTimingTest, TapsAndReleasesInsideOneFrameEachCount) {
  struct Case {
    const char* what;
    std::vector<NoteEvent> elect, longs;
    std::vector<std::pair<int, bool>> keys;           // samples after the frame, down
    std::vector<std::pair<const char*, int>> judged;  // kind, samples after the frame
  };
  const Case cases[] = {
      {"a tap and its release in one frame: a hit, nothing after",
       {{S, S, 1}},
       {},
       {{100, true}, {600, false}},
       {{"hit", 100}}},
      {"a long note tapped and let go in one frame: its head, then an early release",
       {},
       {{S, S + 24000, 1}},
       {{100, true}, {600, false}},
       {{"hit", 100}, {"miss", 600}}},
      {"two notes of one lane in one frame: two taps judge both, each at its own sample",
       {{S, S, 1}, {S + 400, S + 400, 1}},
       {},
       {{50, true}, {200, false}, {450, true}, {700, false}},
       {{"hit", 50}, {"hit", 450}}},
  };
  for (const Case& c : cases) {
    ChartSpec chart;
    chart.elect = c.elect;
    chart.longs = c.longs;
    BetweenFrames p(chart, S - 1500);
    for (auto [k, down] : c.keys) p.Key(k, down);
    p.f.StepFrames(1);
    const int afterFrame = int(p.f.judgements().size());
    p.f.StepFrames(3);  // the next frames add nothing
    const auto& j = p.f.judgements();
    ASSERT_EQ(c.judged.size(), j.size()) << c.what;
    EXPECT_EQ(int(c.judged.size()), afterFrame) << c.what << ": all judged in the frame they came in";
    for (size_t i = 0; i < j.size(); ++i) {
      EXPECT_EQ(c.judged[i].first, j[i].kind) << c.what << " #" << i;
      EXPECT_EQ(p.frameDelayed + c.judged[i].second, j[i].judgedAt) << c.what << " #" << i;
    }
  }
}

// The grading rules at the edges of each grade, for presses scripted on samples that are not
// on frame boundaries: each is judged at exactly its sample.
TEST(PressTimingTest, ScriptedPressesLandOnTheirSampleAndTheGradeEdgesHold) {
  struct Case {
    int offset;  // press sample - note start
    int grade;   // -1: outside the window, an empty tap (the note is missed later)
  };
  const Case cases[] = {{-1440, 4}, {1440, 4}, {1441, 3}, {3456, 3},  {3457, 2},
                        {5040, 2},  {5041, 1}, {7199, 1}, {-7199, 1}, {7200, -1}};
  PlayFixture f;
  ChartSpec chart;
  std::vector<ScriptedPress> presses;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const int start = S + int(i) * 48000;
    chart.elect.push_back({start, start, 1});
    presses.push_back({start + cases[i].offset, 1, true});
    presses.push_back({start + cases[i].offset + 1000, 1, false});
  }
  chart.totalSamples = S + int(std::size(cases) + 2) * 48000;
  f.WriteChart(chart);
  f.Script(presses);
  f.Start();
  f.StepUntilDelayed(S + int(std::size(cases)) * 48000);
  const auto& j = f.judgements();
  ASSERT_EQ(std::size(cases), j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    const Case& c = cases[i];
    if (c.grade < 0) {
      EXPECT_EQ("miss", j[i].kind) << c.offset;
      continue;
    }
    EXPECT_EQ("hit", j[i].kind) << c.offset;
    EXPECT_EQ(j[i].startSample + c.offset, j[i].judgedAt) << c.offset;
    EXPECT_EQ(c.grade, j[i].grade) << c.offset;
  }
}

// A press taken between frames that will hit plays its sound at once; the frame that judges it
// plays no second one. A press into an empty lane plays none.
TEST(PressTimingTest, AHittingPressIsHeardWhenItIsTakenAndOnlyOnce) {
  ChartSpec chart;
  chart.elect = {{S, S, 1}};
  for (bool noteThere : {true, false}) {
    PlayFixture f;
    ChartSpec c = chart;
    if (!noteThere) c.elect.clear();
    f.WriteChart(c);
    f.Start();
    f.StepUntilDelayed(S - 1500);
    AudioManager& sound = *f.lane(1).NAD;
    const int before = sound.played();
    InputSystem& input = Input::System();
    f.tw.clock().Advance(0.004);  // 4 ms into the next frame's span
    input.Push(InputEvent::KeyDown(KeyCode::F).At(input.NowNs()));
    EXPECT_EQ(before + (noteThere ? 1 : 0), sound.played()) << "heard before any frame ran";
    f.tw.clock().Advance(-0.004);
    f.StepFrames(2);
    EXPECT_EQ(before + (noteThere ? 1 : 0), sound.played()) << "and not again when judged";
    EXPECT_EQ(noteThere ? 1u : 0u, f.judgements().size());
  }
}

// A touch a widget takes (a button over a lane) is no slash: it plays no hit sound when it is
// taken and judges nothing; the same touch with the widget gone is heard and judged.
TEST(PressTimingTest, ATouchAWidgetTakesIsNotHeard) {
  ChartSpec chart;
  chart.elect = {{S, S, 1}};
  for (bool covered : {true, false}) {
    PlayFixture f;
    f.WriteChart(chart);
    f.Start();
    GameObject* cover = GameObject::Create("Cover", GameObject::Find("UI Root"));
    cover->AddComponent<UIPanel>()->depth = 50;
    UISprite* s = cover->AddComponent<UISprite>();
    s->spriteName = "white";
    s->SetDimensions(2400, 2400);
    cover->AddComponent<UICollider>();
    cover->SetActive(covered);
    f.StepUntilDelayed(S - 1500);
    AudioManager& sound = *f.lane(1).NAD;
    const int before = sound.played();
    InputSystem& input = Input::System();
    const Vector2 onLane1{float(Screen::width()) * 0.25f, float(Screen::height()) * 0.5f};
    f.tw.clock().Advance(0.004);
    input.Push(InputEvent::TouchDown(3, onLane1).At(input.NowNs()));
    EXPECT_EQ(before + (covered ? 0 : 1), sound.played()) << (covered ? "covered" : "open");
    f.tw.clock().Advance(-0.004);
    f.StepFrames(2);
    input.Push(InputEvent::TouchUp(3, onLane1));
    f.StepFrames(2);
    EXPECT_EQ(before + (covered ? 0 : 1), sound.played()) << (covered ? "covered" : "open");
    EXPECT_EQ(covered ? 0u : 1u, f.judgements().size()) << (covered ? "covered" : "open");
  }
}

// The player's "DelayTime" moves the moment a press is judged by its amount: a player who taps
// 30 ms late and sets -0.03 is judged on time. Scripted presses 30 ms late, on time and 30 ms
// early, under each delay: the judged offset is the press's plus the delay, graded as such.
TEST(PressTimingTest, TheDelayMovesTheJudgedMoment) {
  constexpr int k30 = 1440;  // 30 ms
  struct Case {
    float delay;
    int press;   // samples after the note's start
    int judged;  // judged sample - note start
    int grade;
  };
  const Case cases[] = {
      {-0.03f, k30, 0, 4}, {-0.03f, 0, -k30, 4},    {-0.03f, -k30, -2 * k30, 3},      {0.0f, k30, k30, 4},
      {0.0f, 0, 0, 4},     {0.0f, -k30, -k30, 4},   {0.03f, k30, 2 * k30, 3},         {0.03f, 0, k30, 4},
      {0.03f, -k30, 0, 4}, {-0.03f, k30 + 1, 1, 4}, {0.03f, k30 + 1, 2 * k30 + 1, 3},
  };
  for (const Case& c : cases) {
    PlayFixture f;
    ChartSpec chart;
    chart.elect = {{S, S, 1}};
    f.WriteChart(chart);
    f.memoryStore()->SetFloat("DelayTime", c.delay);
    f.Script({{S + c.press, 1, true}, {S + c.press + 1000, 1, false}});
    f.Start();
    f.StepUntilDelayed(S + 48000);
    const auto& j = f.judgements();
    ASSERT_EQ(1u, j.size()) << c.delay << " " << c.press;
    EXPECT_EQ("hit", j[0].kind) << c.delay << " " << c.press;
    EXPECT_EQ(S + c.judged, j[0].judgedAt) << "delay " << c.delay << ", press " << c.press;
    EXPECT_EQ(c.grade, j[0].grade) << "delay " << c.delay << ", press " << c.press;
    ASSERT_EQ(1u, f.controller().state().hitErrorsMs.size());
    EXPECT_NEAR(c.judged / 48.0, f.controller().state().hitErrorsMs[0], 0.01) << c.delay << " " << c.press;
  }
}

// The miss test runs on the delayed clock too: with -0.05 a press 190 ms late (judged 140 ms
// late) still hits the note, though the frames' own clock passed its 150 ms window before the
// press came, and one 210 ms late (160 ms) finds it missed. With +0.05 a press 110 ms late
// (160 ms) is past the window: the note is missed once. A long note's head hit late under
// -0.05 is held to its end without a miss for letting go.
TEST(PressTimingTest, TheMissTestAndLongNoteEndsFollowTheDelay) {
  struct Case {
    float delay;
    bool longNote;
    int press;  // samples after the note's start
    std::vector<const char*> kinds;
  };
  const Case cases[] = {
      {-0.05f, false, 9120, {"hit"}},    // 190 ms late
      {-0.05f, false, 10080, {"miss"}},  // 210 ms late
      {0.05f, false, 5280, {"miss"}},    // 110 ms late
      {0.0f, false, 9120, {"miss"}},     // 190 ms late, no delay
      {0.0f, false, 6720, {"hit"}},      // 140 ms late, no delay
      {-0.05f, true, 9120, {"hit"}},     // held past its end
  };
  for (const Case& c : cases) {
    PlayFixture f;
    ChartSpec chart;
    if (c.longNote)
      chart.longs = {{S, S + 24000, 1}};
    else
      chart.elect = {{S, S, 1}};
    f.WriteChart(chart);
    f.memoryStore()->SetFloat("DelayTime", c.delay);
    const int up = c.longNote ? S + 30000 : S + c.press + 1000;
    f.Script({{S + c.press, 1, true}, {up, 1, false}});
    f.Start();
    f.StepUntilDelayed(S + 48000);
    const auto& j = f.judgements();
    ASSERT_EQ(c.kinds.size(), j.size()) << c.delay << " " << c.press;
    for (size_t i = 0; i < j.size(); ++i) EXPECT_EQ(c.kinds[i], j[i].kind) << c.delay << " " << c.press << " #" << i;
    if (!c.kinds.empty() && std::string(c.kinds[0]) == "hit") {
      EXPECT_NEAR(S + c.press + int(std::lround(c.delay * 48000)), j[0].judgedAt, 1) << c.delay << " " << c.press;
    }
  }
}

// The bot plays on the judging clock: under any delay every note of a play, taps and a
// long note's head, is hit at its own sample and graded super perfect.
TEST(PressTimingTest, AutoplayHitsOnTimeUnderEveryDelay) {
  for (const float delay : {-0.1f, -0.03f, 0.0f, 0.05f, 0.1f}) {
    PlayFixture f;
    ChartSpec chart;
    chart.elect = {{S, S, 1}, {S + 12000, S + 12000, 2}, {S + 24000, S + 24000, 1}};
    chart.longs = {{S + 48000, S + 72000, 2}};
    f.WriteChart(chart);
    f.memoryStore()->SetFloat("DelayTime", delay);
    f.Autoplay();
    f.Start();
    f.StepUntilDelayed(S + 96000);
    int hits = 0;
    for (const Judgement& j : f.judgements()) {
      EXPECT_NE("miss", j.kind) << "delay " << delay << " note at " << j.startSample;
      if (j.kind != "hit") continue;
      ++hits;
      EXPECT_EQ(4, j.grade) << "delay " << delay << " note at " << j.startSample;
      EXPECT_NEAR(j.startSample, j.judgedAt, 1) << "delay " << delay;
    }
    EXPECT_EQ(4, hits) << "delay " << delay;
    EXPECT_EQ(6, f.controller().state().hp) << "delay " << delay;
  }
}

}  // namespace
