// Held notes as a player sees them: while a long note is held its head stays on the target
// line and the tail drains from the line; a released hold's tail turns grey and runs on. And
// the end of a clean play: the result panel marks a full combo.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "play/LaneController.h"
#include "play/NoteMove.h"
#include "play/NoteObject.h"
#include "tests/play/PlayFixture.h"

namespace {
constexpr int kRate = PlayFixture::kRate;
constexpr int kHeld = kRate * 4, kHeldEnd = kRate * 7;        // lane 1: held to its end
constexpr int kLetGo = kRate * 9, kLetGoEnd = kRate * 12;     // lane 2: let go half-way
constexpr int kRelease = kLetGo + kRate * 3 / 2;

NoteObject* NoteAt(LaneController& lane, int start) {
  for (NoteObject* n : lane.trackedNotes)
    if (n->StartSample == start) return n;
  return nullptr;
}
}  // namespace

class HoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ChartSpec chart;
    chart.withLong = true;
    chart.totalSamples = kRate * 16;
    chart.longs = {{kHeld, kHeldEnd, 1}, {kLetGo, kLetGoEnd, 2}};
    f.WriteChart(chart);
    f.Script({{kHeld, 1, true}, {kHeldEnd + kRate / 4, 1, false}, {kLetGo, 2, true}, {kRelease, 2, false}});
    f.Start();
  }
  PlayFixture f;
};

TEST_F(HoldTest, TheHeadStaysOnTheLineWhileTheTailDrains) {
  LaneController& lane = f.lane(1);
  const float speed = f.controller().noteSpeed;
  const float line = lane.TargetPic->position().z;
  // Moments in the tail: just after the head, a third, two thirds, near the end.
  for (const int at : {kHeld + kRate / 8, kHeld + kRate, kHeld + 2 * kRate, kHeldEnd - kRate / 2}) {
    SCOPED_TRACE(testing::Message() << "at " << double(at) / kRate << " s");
    f.StepUntilDelayed(at);
    const int now = f.controller().DelayedSample();
    NoteObject* note = NoteAt(lane, kHeld);
    ASSERT_NE(nullptr, note) << "still on the lane";
    ASSERT_TRUE(note->isHitedHead);
    ASSERT_FALSE(note->isLongPassed);
    const Transform* head = note->NoteObj->BoxFor("LongRed");
    ASSERT_NE(nullptr, head);
    EXPECT_NEAR(line, head->position().z, 0.05f) << "the head on the target line";
    // The tail spans from the line to where the note's end lies on the lane.
    const float remaining = float(kHeldEnd - now) / kRate * speed;
    const Transform* tail = note->redTail;
    ASSERT_TRUE(tail->gameObject()->activeSelf());
    const float farEnd = tail->position().z, nearEnd = farEnd - tail->localScale.z;
    EXPECT_NEAR(note->transform().position().z + remaining + 0.5f, farEnd, 0.05f);
    EXPECT_NEAR(note->transform().position().z + 0.5f, nearEnd, 0.05f) << "drains from the line";
    EXPECT_NEAR(0.0f, note->transform().position().z, 0.05f);
  }
}

TEST_F(HoldTest, AReleasedHoldDimsAndRunsOn) {
  LaneController& lane = f.lane(2);
  f.StepUntilDelayed(kRelease - kRate / 4);
  NoteObject* note = NoteAt(lane, kLetGo);
  ASSERT_NE(nullptr, note);
  ASSERT_TRUE(note->isHitedHead && !note->isLongPassed) << "held until the release";
  EXPECT_NE(note->gray, note->blue_tail->sharedMaterial);
  f.StepUntilDelayed(kRelease + kRate / 4);
  ASSERT_EQ(note, NoteAt(lane, kLetGo));
  EXPECT_TRUE(note->isLongPassed);
  EXPECT_EQ(note->gray, note->blue_tail->sharedMaterial) << "the tail turns grey";
  const float farEnd = note->blueTail->position().z;
  f.StepFrames(16);
  EXPECT_LT(note->blueTail->position().z, farEnd - 1.0f) << "and comes on past the line";
  EXPECT_LT(note->transform().position().z, -1.0f) << "the head is no longer held at the line";
}

// The result panel's honour: a play with every note a super perfect, one with a late hit but
// no miss, and one with a miss.
TEST(ResultHonourTest, TheResultPanelMarksAFullCombo) {
  struct Case {
    const char* name;
    int lateBy;  // samples the second press comes late (0: on time)
    bool missSecond;
    const char* honour;  // empty: hidden
  };
  const Case cases[] = {
      {"all super perfect", 0, false, "ALL PERFECT+"},
      {"a late hit", kRate * 8 / 100, false, "FULL COMBO"},
      {"a miss", 0, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    ChartSpec chart;
    chart.withLong = false;
    chart.totalSamples = kRate * 8;
    const int notes[3] = {kRate * 3, kRate * 4, kRate * 5};
    for (int i = 0; i < 3; ++i) chart.elect.push_back({notes[i], notes[i], 1});
    f.WriteChart(chart);
    std::vector<ScriptedPress> presses;
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && c.missSecond) continue;
      const int at = notes[i] + (i == 1 ? c.lateBy : 0);
      presses.push_back({at, 1, true});
      presses.push_back({at + kRate / 20, 1, false});
    }
    f.Script(presses);
    f.Start();
    f.StepUntilEnded();
    f.StepFrames(64 * 3);
    GameObject* panel = GameObject::Find("JieSuan");
    ASSERT_NE(nullptr, panel) << "the result panel shows";
    ASSERT_TRUE(panel->activeInHierarchy());
    Transform* found = panel->transform().Find("Honour");
    ASSERT_NE(nullptr, found);
    GameObject* label = found->gameObject();
    EXPECT_EQ(std::string(c.honour).empty(), !label->activeSelf());
    if (*c.honour) {
      EXPECT_EQ(c.honour, label->GetComponent<UILabel>()->text);
    }
  }
}
