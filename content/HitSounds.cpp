#include "content/HitSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace HitSounds {

namespace {

struct Voice {
  float length;     // seconds
  float sweepFrom;  // swish band centre at the start, Hz
  float sweepTo;    // and at the end
  float ring[3];    // partials of the blade's ring, Hz
  float ringDecay;  // per second
  float body;       // the low-mid thump's pitch at the start, Hz (it falls by a third)
  uint32_t seed;
};

constexpr Voice kVoices[kCount] = {
    {0.26f, 3400, 700, {1319, 1976, 2637}, 24, 300, 0x9e3779b9u},
    {0.22f, 3900, 900, {1175, 1760, 2349}, 28, 340, 0x7f4a7c15u},
    {0.30f, 3000, 550, {988, 1568, 2093}, 20, 260, 0x2545f491u},
};

// The peak every variant is normalised to: -5 dBFS, under the music's peaks (-1 dBFS)
// at full hit volume, so hits sit in the mix rather than on top of it.
constexpr float kPeak = 0.56f;

}  // namespace

std::vector<float> Render(int variant) {
  const Voice& v = kVoices[((variant % kCount) + kCount) % kCount];
  const int frames = int(v.length * kRate);
  std::vector<float> out(size_t(frames), 0.0f);
  uint32_t noise = v.seed;
  // A state-variable band-pass filter swept from sweepFrom down to sweepTo, and a gentle
  // one-pole low-pass over the whole sound that keeps the top end (above ~5 kHz) soft.
  float low = 0, band = 0, smooth = 0, bodyPhase = 0;
  constexpr float kTwoPi = 6.2831853f;
  const float topCut = 1.0f - std::exp(-kTwoPi * 3600.0f / kRate);
  for (int i = 0; i < frames; ++i) {
    const float t = float(i) / kRate;
    const float u = t / v.length;
    noise = noise * 1664525u + 1013904223u;
    const float n = float(noise >> 8) / float(1 << 23) - 1.0f;
    const float centre = v.sweepFrom * std::pow(v.sweepTo / v.sweepFrom, u);
    const float f = 2.0f * std::sin(3.14159265f * std::min(centre, 8000.0f) / kRate);
    const float q = 0.5f;
    low += f * band;
    const float high = n - low - q * band;
    band += f * high;
    // The swish swells fast and fades; the ring, the tick and the body decay from the first sample.
    const float swishEnv = std::min(1.0f, t / 0.010f + 0.3f) * std::pow(1.0f - u, 2.4f);
    const float swish = band * swishEnv * 0.85f;
    float ring = 0;
    for (int k = 0; k < 3; ++k) ring += std::sin(kTwoPi * v.ring[k] * t) / float(k + 1);
    ring *= 0.16f * std::exp(-t * v.ringDecay);
    const float tick = low * 0.5f * std::exp(-t * 300.0f);
    bodyPhase += kTwoPi * v.body * (1.0f - 0.33f * std::min(1.0f, t / 0.08f)) / kRate;
    const float body = std::sin(bodyPhase) * 0.45f * std::min(1.0f, 0.4f + t / 0.002f) * std::exp(-t * 38.0f);
    smooth += (swish + ring + tick + body - smooth) * topCut;
    out[size_t(i)] = smooth;
  }
  // Normalise to kPeak, with a short fade-out at the end.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  const float gain = peak > 0 ? kPeak / peak : 0.0f;
  const int fade = kRate / 200;
  for (int i = 0; i < frames; ++i) {
    float g = gain;
    if (i >= frames - fade) g *= float(frames - i) / float(fade);
    out[size_t(i)] *= g;
  }
  return out;
}

std::string ResourceName(int variant) { return "Sound/HitSword" + std::to_string(variant + 1); }

bool WriteWav(const std::string& path, const std::vector<float>& pcm, int rate) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  auto u32 = [&f](uint32_t v) {
    const char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    f.write(b, 4);
  };
  auto u16 = [&f](uint16_t v) {
    const char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    f.write(b, 2);
  };
  const uint32_t data = uint32_t(pcm.size() * 2);
  f.write("RIFF", 4);
  u32(36 + data);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(data);
  for (float s : pcm) u16(uint16_t(int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))));
  return static_cast<bool>(f);
}

}  // namespace HitSounds
