// The hit sounds sit under the music and are not harsh: each variant peaks at -5 dBFS, keeps
// little of its energy above 5 kHz and has a body in the low mids, and starts at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/HitSounds.h"

namespace {
// The power of `pcm` at `hz` (Goertzel), over the whole sound.
double PowerAt(const std::vector<float>& pcm, double hz) {
  const double w = 2 * 3.14159265358979 * hz / HitSounds::kRate, coeff = 2 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (float x : pcm) {
    const double s = x + coeff * s1 - s2;
    s2 = s1;
    s1 = s;
  }
  return s1 * s1 + s2 * s2 - coeff * s1 * s2;
}

// The share of the energy from 50 Hz to 16 kHz that lies in [lo, hi), read every 25 Hz.
double Share(const std::vector<float>& pcm, double lo, double hi) {
  double in = 0, all = 0;
  for (double f = 50; f < 16000; f += 25) {
    const double p = PowerAt(pcm, f);
    all += p;
    if (f >= lo && f < hi) in += p;
  }
  return all > 0 ? in / all : 0;
}
}  // namespace

TEST(HitSoundsTest, EachVariantIsSoftOnTopWithABodyAndUnderTheMusicsPeaks) {
  for (int v = 0; v < HitSounds::kCount; ++v) {
    SCOPED_TRACE(v);
    const std::vector<float> pcm = HitSounds::Render(v);
    float peak = 0;
    for (float s : pcm) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(0.56f, peak, 0.01f);
    const double top = Share(pcm, 5000, 16000), body = Share(pcm, 150, 600);
    EXPECT_LT(top, 0.10) << "energy above 5 kHz";
    EXPECT_GT(body, 0.25) << "energy from 150 to 600 Hz";
    float first = 0;
    for (size_t i = 0; i < size_t(HitSounds::kRate / 500); ++i) first = std::max(first, std::fabs(pcm[i]));
    EXPECT_GT(first, 0.1f) << "heard within 2 ms";
    std::printf("variant %d: peak %.2f, above 5 kHz %.1f%%, 150-600 Hz %.1f%%\n", v, peak, 100 * top, 100 * body);
  }
}
