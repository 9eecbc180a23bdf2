// The frame pacer on a hand-stepped clock: without vsync it waits out each frame of the
// target rate in sleeps of at most 1 ms with the events pumped between them; with vsync and no
// swap of its own it never sleeps, until the swap is seen not to wait; given the swap under
// vsync it sleeps until just before the display's refresh and swaps then.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/FramePacer.h"
#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace std::chrono;
using Clock = FramePacer::Clock;

struct FakeTime {
  Clock::time_point now{seconds(100)};
  std::vector<Clock::duration> sleeps;
  int pumps = 0;
  FramePacer::Hooks Hooks() {
    return {[this] { return now; },
            [this](Clock::duration d) {
              sleeps.push_back(d);
              now += d;
            },
            [this] { ++pumps; }};
  }
};

TEST(FramePacerTest, PacesByTheDisplayOrBySleepingToTheTargetRate) {
  struct Case {
    const char* name;
    int fps;
    bool vsync;
    microseconds frameWork;      // time each frame takes before the pacer is called
    bool pacesAfter;             // after 40 frames
    microseconds lastFrameSpan;  // from one frame's start to the next, for the last frame
  };
  const Case cases[] = {
      {"no vsync, 60 fps", 60, false, microseconds(4000), false, microseconds(16666)},
      {"no vsync, 120 fps", 120, false, microseconds(1500), false, microseconds(8333)},
      {"no vsync, frames slower than the rate", 60, false, microseconds(20000), false, microseconds(20000)},
      {"a swap that waits for a 60 Hz display", 60, true, microseconds(16667), true, microseconds(16667)},
      {"a swap that returns at once", 90, true, microseconds(500), false, microseconds(11111)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    FakeTime t;
    FramePacer pacer(c.fps, c.vsync, 60, t.Hooks());
    Clock::time_point frameStart = t.now;
    Clock::duration lastSpan{};
    for (int i = 0; i < 40; ++i) {
      frameStart = t.now;
      t.sleeps.clear();
      t.pumps = 0;
      t.now += c.frameWork;
      pacer.WaitForNextFrame();
      lastSpan = t.now - frameStart;
    }
    EXPECT_EQ(c.pacesAfter, pacer.displayPaces());
    EXPECT_NEAR(double(duration_cast<microseconds>(lastSpan).count()), double(c.lastFrameSpan.count()), 2.0);
    for (const Clock::duration d : t.sleeps) EXPECT_LE(d, FramePacer::kMaxSleepStep);
    EXPECT_EQ(int(t.sleeps.size()), t.pumps) << "events are pumped before each sleep";
  }
}

// Under vsync, given the swap: the pacer pumps and sleeps until just before the display's next
// refresh and swaps then, so no stretch without pumping (the swap's wait) is longer than the
// lead plus a step; it learns the display's true period from the swaps (a display reported as
// 60 Hz that runs at 59.94 Hz); one far faster than reported (75 Hz) keeps its rate by
// swapping at once; a swap that never waits hands the pacing to the pacer's own clock.
TEST(FramePacerTest, UnderVsyncItSwapsJustBeforeTheRefresh) {
  struct Case {
    const char* name;
    double displayHz;    // 0: the swap returns at once
    microseconds work;   // of each frame, before the pacer
    bool pacesAfter;     // after 120 frames
    double frameSpanUs;  // from one frame's start to the next, late in the run
  };
  const Case cases[] = {
      {"a 60 Hz display", 60, microseconds(4000), true, 16666.7},
      {"a display reported as 60 Hz, running at 59.94 Hz", 59.94, microseconds(4000), true, 16683.4},
      {"a display reported as 60 Hz, running at 75 Hz", 75, microseconds(3000), true, 13333.3},
      {"frames longer than a refresh: every other refresh", 60, microseconds(20000), true, 33333.3},
      {"a swap that returns at once", 0, microseconds(1000), false, 16666.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    FakeTime t;
    const Clock::time_point origin = t.now + microseconds(700);  // the display's phase
    Clock::time_point lastPump = t.now;
    Clock::duration longestUnpumped{};
    FramePacer::Hooks hooks = t.Hooks();
    hooks.pump = [&] {
      ++t.pumps;
      longestUnpumped = std::max(longestUnpumped, t.now - lastPump);
      lastPump = t.now;
    };
    int swaps = 0;
    hooks.swap = [&] {
      ++swaps;
      if (c.displayHz <= 0) return;
      const double period = 1e9 / c.displayHz;
      const double since = double(duration_cast<nanoseconds>(t.now - origin).count());
      const double k = std::floor(since / period) + 1;
      t.now = origin + nanoseconds(int64_t(std::ceil(k * period)));
    };
    FramePacer pacer(60, true, 60, hooks);
    Clock::duration span{};
    for (int i = 0; i < 120; ++i) {
      const Clock::time_point start = t.now;
      t.sleeps.clear();
      t.now += c.work;
      lastPump = t.now;  // the frame's own work takes its events at its start
      if (i == 100) longestUnpumped = {};
      pacer.WaitForNextFrame();
      span = t.now - start;
      for (const Clock::duration d : t.sleeps) EXPECT_LE(d, FramePacer::kMaxSleepStep);
    }
    longestUnpumped = std::max(longestUnpumped, t.now - lastPump);
    EXPECT_EQ(120, swaps) << "every frame is shown";
    EXPECT_EQ(c.pacesAfter, pacer.displayPaces());
    EXPECT_NEAR(double(duration_cast<nanoseconds>(span).count()) / 1e3, c.frameSpanUs, 2.0);
    if (c.pacesAfter && c.displayHz < 70) {
      EXPECT_NEAR(double(duration_cast<nanoseconds>(pacer.refreshPeriod()).count()) / 1e3, 1e6 / c.displayHz, 5.0);
      if (c.work < milliseconds(16)) {
        EXPECT_LE(longestUnpumped, FramePacer::kSwapLead + FramePacer::kMaxSleepStep + microseconds(100))
            << "the longest stretch without taking events, late in the run";
      }
    }
  }
}

TEST(FramePacerTest, TheFrameRateSettingTakesTheOfferedRatesOnly) {
  struct Case {
    const char* value;
    int fps;
    bool warned;
  };
  const Case cases[] = {
      {"30", 30, false},  {"60", 60, false}, {"90", 90, false},        {"120", 120, false},
      {"45", 60, true},   {"0", 60, true},   {"4294967356", 60, true},  // 60 past 32 bits: refused, not wrapped to 60
      {"fast", 60, true}, {"-60", 60, true}, {"", 60, true},           {"120 ", 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TestWorld tw;
    Settings settings;
    GameSettings::Declare(settings);
    settings.Set("frame_rate", c.value);
    EXPECT_EQ(c.fps, FrameRateSetting(settings));
    bool warned = false;
    for (const LogLine& line : Log::Lines())
      warned = warned || (line.level == LogLevel::Warning && line.text.find("using 60") != std::string::npos);
    EXPECT_EQ(c.warned, warned);
  }
}

}  // namespace
