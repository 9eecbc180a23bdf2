// The frame pacer on a hand-stepped clock: without vsync it waits out each frame of the
// target rate in sleeps of at most 1 ms with the events pumped between them; with vsync it
// never sleeps, until the swap is seen not to wait.
#include <gtest/gtest.h>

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
