#include "engine/audio/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kChunk = 1024;
constexpr int kTaps = 8;     // a Lanczos (a = 4) windowed sinc through the samples around a point
constexpr int kBefore = 3;   // taps before the segment's first sample
constexpr int kPoints = 3;   // points rebuilt between two samples (4x oversampling)

struct Taps {
  float h[kPoints][kTaps];
  Taps() {
    constexpr double kPi = 3.14159265358979;
    auto sinc = [](double x) { return x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x); };
    for (int p = 0; p < kPoints; ++p) {
      const double t = double(p + 1) / (kPoints + 1);
      for (int k = 0; k < kTaps; ++k) {
        const double x = t - double(k - kBefore);
        h[p][k] = float(sinc(x) * sinc(x / 4.0));
      }
    }
  }
};
const Taps kTapsTable;
}  // namespace

MasterBus::MasterBus(int sampleRate)
    : need_(size_t(kChunk), 1.0f), ext_(size_t(kChunk + kHistory + kTaps) * 2, 0.0f) {
  const float rate = float(std::max(sampleRate, 1));
  releaseCoef_ = 1.0f - std::exp(-1.0f / (0.12f * rate));  // ~120 ms to recover
  attackStep_ = 1.0f / (0.0015f * rate);                    // a full dip takes ~1.5 ms
}

void MasterBus::Process(float* io, int frames) {
  while (frames > 0) {
    const int n = std::min(frames, kChunk);
    ProcessChunk(io, n);
    io += 2 * n;
    frames -= n;
  }
}

void MasterBus::ProcessChunk(float* io, int frames) {
  // The chunk with the frames before it in front and its last frame held after it.
  const int ahead = kTaps - kBefore;
  for (int c = 0; c < 2; ++c) {
    float* x = ext_.data() + size_t(c) * size_t(kChunk + kHistory + kTaps);
    for (int i = 0; i < kHistory; ++i) x[i] = history_[c][i];
    for (int i = 0; i < frames; ++i) x[kHistory + i] = io[2 * i + c];
    for (int i = 0; i < ahead; ++i) x[kHistory + frames + i] = io[2 * (frames - 1) + c];
  }
  // The peak of the rebuilt waveform between frame j and j + 1.
  auto segment = [&](const float* x, int j) {
    const float* p = x + kHistory + j - kBefore;
    float m = 0;
    for (int q = 0; q < kPoints; ++q) {
      float v = 0;
      for (int k = 0; k < kTaps; ++k) v += kTapsTable.h[q][k] * p[k];
      m = std::max(m, std::fabs(v));
    }
    return m;
  };
  for (int c = 0; c < 2; ++c) {
    const float* x = ext_.data() + size_t(c) * size_t(kChunk + kHistory + kTaps);
    float before = segment(x, -1);
    for (int i = 0; i < frames; ++i) {
      const float after = segment(x, i);
      const float peak = std::max({std::fabs(x[kHistory + i]), before, after});
      const float need = peak > kCeiling ? kCeiling / peak : 1.0f;
      need_[size_t(i)] = c == 0 ? need : std::min(need_[size_t(i)], need);
      before = after;
    }
  }
  // Going back from each dip, the gain comes down ahead of it instead of all at once.
  for (int i = frames - 2; i >= 0; --i)
    need_[size_t(i)] = std::min(need_[size_t(i)], need_[size_t(i + 1)] + attackStep_);
  for (int c = 0; c < 2; ++c) {
    const float* x = ext_.data() + size_t(c) * size_t(kChunk + kHistory + kTaps);
    for (int i = 0; i < kHistory; ++i) history_[c][i] = x[frames + i];
  }
  float g = gain_;
  for (int i = 0; i < frames; ++i) {
    g += (1.0f - g) * releaseCoef_;
    g = std::min(g, need_[size_t(i)]);
    io[2 * i] = std::clamp(io[2 * i] * g, -kCeiling, kCeiling);
    io[2 * i + 1] = std::clamp(io[2 * i + 1] * g, -kCeiling, kCeiling);
  }
  gain_ = g;
}
