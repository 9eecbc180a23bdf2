// The master bus's limiter and the recorder of its output: quiet sound passes untouched, any
// sum of loud voices (or a peak between samples) comes out under the ceiling, the gain
// recovers after a peak, and a recording holds exactly what was rendered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/MasterBus.h"

namespace {
constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979;

// Stereo frames of a sine of `amp` at `hz` starting at `phase`.
std::vector<float> Sine(float amp, double hz, int frames, double phase = 0) {
  std::vector<float> v(size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) v[2 * i] = v[2 * i + 1] = float(amp * std::sin(2 * kPi * hz * i / kRate + phase));
  return v;
}

void Limit(MasterBus& bus, std::vector<float>& io, int buffer = 256) {
  for (size_t at = 0; at < io.size(); at += size_t(buffer) * 2)
    bus.Process(io.data() + at, int(std::min(io.size() - at, size_t(buffer) * 2) / 2));
}

float Peak(const std::vector<float>& v, size_t from = 0) {
  float p = 0;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}
}  // namespace

TEST(MasterBusTest, QuietSoundPassesUntouched) {
  MasterBus bus(kRate);
  std::vector<float> io = Sine(0.5f, 440, kRate / 2);
  const std::vector<float> in = io;
  Limit(bus, io);
  EXPECT_EQ(in, io);
  EXPECT_FLOAT_EQ(1.0f, bus.gain());
}

TEST(MasterBusTest, LoudSumsComeOutUnderTheCeiling) {
  struct Case {
    const char* name;
    float amp;
    double hz, phase;
    float samplePeakBelow;  // what the samples must stay under
  };
  const Case cases[] = {
      {"a sum three times full scale", 3.0f, 220, 0, MasterBus::kCeiling},
      // A quarter of the rate at 45 degrees: the samples are 0.71 of the peak between them,
      // under the ceiling on their own; the rebuilt wave is not (read to within 0.2 dB).
      {"a peak between samples", 1.2f, kRate / 4.0, kPi / 4, MasterBus::kCeiling * 0.7071f * 1.025f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MasterBus bus(kRate);
    std::vector<float> io = Sine(c.amp, c.hz, kRate / 2, c.phase);
    Limit(bus, io);
    EXPECT_LE(Peak(io), c.samplePeakBelow);
    EXPECT_GT(Peak(io, io.size() / 2), c.samplePeakBelow * 0.8f) << "limited, not silenced";
  }
}

TEST(MasterBusTest, ASpikeIsCaughtAndTheGainRecovers) {
  MasterBus bus(kRate);
  std::vector<float> io = Sine(0.3f, 440, kRate);
  io[2 * 1000] = io[2 * 1000 + 1] = 4.0f;
  Limit(bus, io);
  EXPECT_LE(Peak(io), MasterBus::kCeiling);
  EXPECT_GT(bus.gain(), 0.99f) << "a second later";
  EXPECT_GT(Peak(io, io.size() / 2), 0.29f);
}

TEST(MasterBusTest, TheMixerRecordsWhatItOutputs) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("sb-bus-" + std::to_string(::getpid()) + ".wav")).string();
  std::string error;
  std::unique_ptr<AudioRecorder> rec = AudioRecorder::Open(path, error);
  ASSERT_TRUE(rec) << error;
  AudioConfig config;
  AudioMixer mixer(config);
  rec->SetSampleRate(mixer.sampleRate());
  mixer.SetRecorder(rec.get());
  // Four voices of a loud tone together: the sum would be four times full scale.
  const std::vector<float> tone = Sine(1.0f, 300, kRate / 4);
  std::vector<float> mono(tone.size() / 2);
  for (size_t i = 0; i < mono.size(); ++i) mono[i] = tone[2 * i];
  auto clip = AudioClip::Create("tone", int64_t(mono.size()), 1, kRate, mono.data());
  for (int k = 0; k < 4; ++k) {
    const int v = mixer.AcquireVoice();
    mixer.SetClip(v, clip);
    mixer.Play(v);
  }
  std::vector<float> out(size_t(config.bufferFrames) * 2), all;
  for (int b = 0; b < 40; ++b) {
    mixer.Render(out.data(), config.bufferFrames, 0);
    all.insert(all.end(), out.begin(), out.end());
    if (b % 8 == 0) rec->Drain();
  }
  mixer.SetRecorder(nullptr);
  ASSERT_TRUE(rec->Close());
  EXPECT_LE(Peak(all), MasterBus::kCeiling);
  EXPECT_EQ(int64_t(all.size() / 2), rec->framesWritten());

  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string s = ss.str();
  std::filesystem::remove(path);
  ASSERT_EQ(44 + all.size() * 2, s.size());
  auto u16 = [&](size_t at) { return uint16_t(uint8_t(s[at]) | uint8_t(s[at + 1]) << 8); };
  auto u32 = [&](size_t at) { return uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16; };
  EXPECT_EQ("RIFF", s.substr(0, 4));
  EXPECT_EQ(2, u16(22)) << "channels";
  EXPECT_EQ(uint32_t(kRate), u32(24));
  EXPECT_EQ(16, u16(34)) << "bits";
  EXPECT_EQ(uint32_t(all.size() * 2), u32(40));
  int worst = 0;
  for (size_t i = 0; i < all.size(); ++i)
    worst = std::max(worst, std::abs(int16_t(u16(44 + 2 * i)) - int(std::lround(all[i] * 32767.0f))));
  EXPECT_LE(worst, 0) << "the file holds the rendered samples";
}
