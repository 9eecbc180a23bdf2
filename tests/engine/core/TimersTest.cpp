/*
 * Tests calls that a component schedules by name, once or repeatedly. Delays count in scaled time
 * and are checked at the steps, so the tests express them as whole frames of 0.125 s, which binary
 * floats hold exactly. The name serves to cancel calls or ask about them, and destroying the
 * object drops whatever is still waiting.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace {

// Adds nothing; it only gives the tests a component to schedule calls on.
struct Host : Component {};

struct Case {
  const char* label;
  float timeScale;
  float delay;
  int framesUntilFired;  // at 8 frames per second; -1: never within 100 frames
};

// GoogleTest finds this by its name and prints the label instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class DelayedCallScale : public ::testing::TestWithParam<Case> {};

TEST_P(DelayedCallScale, FiresAfterItsDelayInScaledTime) {
  const Case c = GetParam();
  TestWorld tw(0.125f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  Time::SetTimeScale(c.timeScale);
  int firedAt = -1;
  h->Invoke("Go", c.delay, [&] { firedAt = Time::frameCount(); });
  const int start = Time::frameCount();
  // Stops at the first firing, or gives up after 100 frames with firedAt still -1.
  for (int i = 0; i < 100 && firedAt < 0; ++i) tw.Step();
  EXPECT_EQ(c.framesUntilFired, firedAt < 0 ? -1 : firedAt - start);
}

// The frame count is the delay divided by 0.125 times the scale: 1 / (0.125 * 0.5) = 16 for
// "half". A zero delay still waits for the first step, but fires there even with the clock
// stopped.
INSTANTIATE_TEST_SUITE_P(Cases, DelayedCallScale,
                         ::testing::Values(Case{"normal", 1.0f, 1.0f, 8}, Case{"half", 0.5f, 1.0f, 16},
                                           Case{"stopped", 0.0f, 1.0f, -1}, Case{"zeroDelay", 0.0f, 0.0f, 1},
                                           Case{"zeroDelayNormal", 1.0f, 0.0f, 1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DelayedCallTest, CancelByNameLeavesOthers) {
  TestWorld tw(0.125f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int a = 0, b = 0;
  h->Invoke("A", 0.5f, [&] { ++a; });
  h->Invoke("A", 0.625f, [&] { ++a; });
  h->Invoke("B", 0.5f, [&] { ++b; });
  EXPECT_TRUE(h->IsInvoking("A"));
  // Two calls share this name, and both have to go.
  h->CancelInvoke("A");
  EXPECT_FALSE(h->IsInvoking("A"));
  EXPECT_TRUE(h->IsInvoking("B"));
  // Ten frames make 1.25 s, past every delay, so a call left over under "A" would have fired.
  tw.Step(10);
  EXPECT_EQ(0, a);
  EXPECT_EQ(1, b);
  EXPECT_FALSE(h->IsInvoking());
}

TEST(DelayedCallTest, RepeatingCallsKeepTheirRateUntilCancelled) {
  TestWorld tw(0.125f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> frames;
  // First after 0.25 / 0.125 = 2 frames, then every 0.375 / 0.125 = 3: frames 2, 5, 8 and 11. The
  // next, at 14, lies beyond the 12 steps.
  h->InvokeRepeating("Tick", 0.25f, 0.375f, [&] { frames.push_back(Time::frameCount()); });
  const int start = Time::frameCount();
  tw.Step(12);
  ASSERT_EQ(4u, frames.size());
  EXPECT_EQ(2, frames[0] - start);
  EXPECT_EQ(5, frames[1] - start);
  EXPECT_EQ(8, frames[2] - start);
  EXPECT_EQ(11, frames[3] - start);
  h->CancelInvoke();
  tw.Step(10);
  EXPECT_EQ(4u, frames.size());
}

TEST(DelayedCallTest, CallsAreGoneWithTheirObject) {
  TestWorld tw(0.125f);
  GameObject* go = GameObject::Create("h");
  Host* h = go->AddComponent<Host>();
  int fired = 0;
  h->Invoke("Late", 1.0f, [&] { ++fired; });
  h->InvokeRepeating("Rep", 0.0f, 0.125f, [&] { ++fired; });
  // Destroyed before any step, so even the repeating call with no initial delay never fires. The
  // count of pending timers shows that both entries are removed, not just skipped.
  GameObject::Destroy(go);
  tw.Step(20);
  EXPECT_EQ(0, fired);
  EXPECT_EQ(0u, tw.world().pendingTimerCount());
}

TEST(DelayedCallTest, DelayedCallsKeepRunningWhileTheObjectIsSwitchedOff) {
  TestWorld tw(0.125f);
  GameObject* go = GameObject::Create("h");
  Host* h = go->AddComponent<Host>();
  int fired = 0;
  h->Invoke("Go", 0.375f, [&] { ++fired; });
  // Unlike coroutines, which end when their object is switched off, the call stays due and fires
  // after 3 frames.
  go->SetActive(false);
  tw.Step(5);
  EXPECT_EQ(1, fired);
}

TEST(DelayedCallTest, ACallMayScheduleItselfAgainByName) {
  TestWorld tw(0.125f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  int fired = 0;
  // The lambda refers to itself through this variable, so the variable must outlive the last
  // scheduled call. It schedules again after the first and second firing and stops at the third.
  std::function<void()> again = [&] {
    ++fired;
    if (fired < 3) h->Invoke("Again", 0.125f, again);
  };
  h->Invoke("Again", 0.125f, again);
  tw.Step(10);
  EXPECT_EQ(3, fired);
  EXPECT_FALSE(h->IsInvoking("Again"));
}

}  // namespace
