#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/audio/DeviceTimeline.h"

namespace {
constexpr int kRate = 48000;
constexpr int kBuffer = 256;

TEST(DeviceTimeline, LateCallbacksGiveTheSteadySchedule) {
  DeviceTimeline timeline(kRate);
  uint32_t rng = 7;
  double worst = 0;
  for (int k = 0; k < 2000; ++k) {
    rng = rng * 1664525u + 1013904223u;
    const double late = 0.003 * double(rng >> 8) / double(1u << 24);
    const double scheduled = 10.0 + double(k) * kBuffer / kRate;
    const double stamp = timeline.Stamp(scheduled + late, int64_t(k) * kBuffer);
    EXPECT_GE(stamp, scheduled - 1e-9);  // never earlier than the truth
    if (k > 200) worst = std::max(worst, stamp - scheduled);
  }
  EXPECT_LT(worst, 0.0005);
}

TEST(DeviceTimeline, FollowsASlowDeviceAndRestartsAfterAStall) {
  DeviceTimeline timeline(kRate);
  // A device 100 ppm slower than the clock: its buffers come ever so slightly later.
  double t = 0;
  for (int k = 0; k < 20000; ++k) {
    t = double(k) * kBuffer / kRate * 1.0001;
    EXPECT_NEAR(timeline.Stamp(t, int64_t(k) * kBuffer), t, 0.0002);
  }
  // A stall of a quarter second: the schedule starts afresh from the next callback.
  const int64_t frames = int64_t(20000) * kBuffer;
  EXPECT_NEAR(timeline.Stamp(t + 0.25, frames), t + 0.25, 1e-9);
}
}  // namespace
