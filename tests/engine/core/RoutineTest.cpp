/*
 * Checks coroutines run by a component: what each kind of wait waits for, and what ends a routine
 * early. The Host's routines write to its trace, and the tests step the world and compare that
 * trace or its length. Starting a routine runs it at once up to its first wait; later parts run
 * inside steps. A routine is known by the name it was started with, which is also how it is
 * stopped.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestWorld.h"

namespace {

struct Host : Component {
  std::vector<std::string> trace;

  Routine Seconds(float s) {
    trace.push_back("begin");
    co_await WaitForSeconds(s);
    trace.push_back("end@" + std::to_string(Time::frameCount()));
  }
  Routine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    trace.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine Frames() {
    for (int i = 0; i < 3; ++i) {
      trace.push_back("f" + std::to_string(Time::frameCount()));
      co_await NextFrame();
    }
  }
  // Only the pointer is kept across the wait, so the flag must outlive the routine.
  Routine Until(bool* flag) {
    co_await WaitUntil([flag] { return *flag; });
    trace.push_back("until");
  }
  struct Pending {
    bool finished = false;
    bool isDone() const { return finished; }
  };
  // Taking the shared_ptr by value keeps the request alive while the routine is suspended.
  Routine Request(std::shared_ptr<Pending> p) {
    co_await WaitFor(p);
    trace.push_back("request done");
  }
  Routine Forever() {
    while (true) {
      trace.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine StopsItself() {
    trace.push_back("a");
    co_await NextFrame();
    // Stopping does not cut the running part short: "b" is still recorded, and the stop shows at
    // the next wait, which is never resumed.
    StopCoroutine("self");
    trace.push_back("b");
    co_await NextFrame();
    trace.push_back("never");
  }
};

TEST(RoutineTest, WaitsForScaledSecondsAndIgnoresTimeScaleWhenRealtime) {
  // A frame lasts 0.125 s, so the real-time wait of 0.5 s ends after 4 frames. At half speed a
  // frame adds 0.0625 s of scaled time, and the other wait ends after 8. These values are exact in
  // binary, so no rounding shifts a frame.
  TestWorld tw(0.125f);
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  Time::SetTimeScale(0.5f);
  const int f0 = Time::frameCount();
  h->StartCoroutine("s", h->Seconds(0.5f));
  h->StartCoroutine("r", h->Realtime(0.5f));
  EXPECT_EQ(std::vector<std::string>{"begin"}, h->trace) << "runs at once to its first wait";
  tw.Step(12);
  ASSERT_EQ(3u, h->trace.size());
  EXPECT_EQ("real@" + std::to_string(f0 + 4), h->trace[1]);
  EXPECT_EQ("end@" + std::to_string(f0 + 8), h->trace[2]);
}

TEST(RoutineTest, NextFrameResumesOncePerFrame) {
  TestWorld tw;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  const int f0 = Time::frameCount();
  h->StartCoroutine("f", h->Frames());
  // The first entry is written by StartCoroutine itself, the next two by steps, and a third step
  // ends the loop. The remaining steps would reveal extra entries.
  tw.Step(5);
  EXPECT_EQ((std::vector<std::string>{"f" + std::to_string(f0), "f" + std::to_string(f0 + 1),
                                      "f" + std::to_string(f0 + 2)}),
            h->trace);
  EXPECT_FALSE(h->IsRunningCoroutine("f"));
}

TEST(RoutineTest, ConditionAndPendingRequest) {
  TestWorld tw;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  bool flag = false;
  auto pending = std::make_shared<Host::Pending>();
  h->StartCoroutine("u", h->Until(&flag));
  h->StartCoroutine("q", h->Request(pending));
  tw.Step(3);
  // Neither routine writes before its wait, so an empty trace means both are still waiting.
  EXPECT_TRUE(h->trace.empty());
  flag = true;
  tw.Step();
  EXPECT_EQ(std::vector<std::string>{"until"}, h->trace);
  pending->finished = true;
  tw.Step();
  EXPECT_EQ((std::vector<std::string>{"until", "request done"}), h->trace);
}

TEST(RoutineTest, StoppedByNameWhenSwitchedOffAndWhenDestroyed) {
  TestWorld tw;
  GameObject* go = GameObject::Create("h");
  Host* h = go->AddComponent<Host>();
  h->StartCoroutine("loop", h->Forever());
  tw.Step(2);
  // One tick from the start and one from each of two steps.
  EXPECT_EQ(3u, h->trace.size());
  h->StopCoroutine("loop");
  tw.Step(2);
  EXPECT_EQ(3u, h->trace.size());

  h->StartCoroutine("loop", h->Forever());
  go->SetActive(false);
  tw.Step(2);
  // The fourth tick is the one made by starting again; switching off ended the routine before any
  // step.
  EXPECT_EQ(4u, h->trace.size());
  EXPECT_FALSE(h->IsRunningCoroutine("loop"));
  go->SetActive(true);
  tw.Step(2);
  EXPECT_EQ(4u, h->trace.size()) << "a routine does not come back when its object is switched on";

  h->StartCoroutine("loop", h->Forever());
  EXPECT_TRUE(h->IsRunningCoroutine("loop"));
  // Nothing is compared after this, because h goes away with its object. The steps only have to
  // run without resuming the dead routine.
  GameObject::Destroy(go);
  tw.Step(3);
}

TEST(RoutineTest, ARoutineMayStopItself) {
  TestWorld tw;
  Host* h = GameObject::Create("h")->AddComponent<Host>();
  h->StartCoroutine("self", h->StopsItself());
  tw.Step(4);
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), h->trace);
}

TEST(RoutineTest, StartingOnASwitchedOffObjectIsRefusedWithAWarning) {
  TestWorld tw;
  GameObject* go = GameObject::Create("off");
  Host* h = go->AddComponent<Host>();
  go->SetActive(false);
  h->StartCoroutine("loop", h->Forever());
  // Still empty, though Forever writes before its first wait: calling it only creates the routine,
  // and the refused start never runs the body.
  EXPECT_TRUE(h->trace.empty());
  EXPECT_TRUE(tw.LogHas("Coroutine 'loop' couldn't be started because the the game object 'off' is inactive!"));
}

}  // namespace
