// Music clock accuracy against the truly rendered position, and chart loading.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/rhythm/MusicPlayer.h"
#include "engine/rhythm/NoteChart.h"

namespace {
constexpr int kOutRate = 48000;
constexpr int kClipRate = 44100;  // resampled to the output rate, as most songs are

struct ClockFigures {
  double rmsMs = 0, worstMs = 0, counterWorstMs = 0, counterRmsMs = 0;
};

// Three minutes of play sampled at 60 Hz. The null device asks for each buffer at its
// scheduled time plus up to `jitter` seconds, as a real callback thread wakes late.
ClockFigures MeasureClock(int bufferFrames, float pitch, double jitter) {
  auto clockOwned = std::make_unique<SteppedClock>();
  SteppedClock* clock = clockOwned.get();
  World world(std::move(clockOwned));
  AudioConfig config;
  config.sampleRate = kOutRate;
  config.bufferFrames = bufferFrames;
  AudioSystem& audio = AudioSystem::Install(world, AudioDeviceKind::Null, config);
  NullAudioDevice* device = audio.nullDevice();
  device->SetBufferBoundaries(true);
  device->SetJitter(jitter, 12345);

  const int frames = kClipRate * 240;
  std::vector<float> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[size_t(i)] = 0.2f * float(std::sin(i * 0.05));
  AudioClips::Register("bench", AudioClip::Create("bench", frames, 1, kClipRate, pcm.data()));
  auto chart = std::make_shared<NoteChart>("Chartbook/bench1", "bench", kClipRate, frames, std::vector<NoteTrack>{});
  auto* player = GameObject::Create("music")->AddComponent<MusicPlayer>();
  world.Frame();
  player->LoadChart(chart);
  player->audioSource()->SetPitch(pitch);
  player->Play();
  // The song starts at the head of the next buffer the device asks for.
  const int64_t startFrame = device->renderedFrames();
  const double step = double(kClipRate) / kOutRate * pitch;
  double sum = 0, sumCounter = 0;
  ClockFigures f;
  const int samples = 60 * 180;
  for (int i = 0; i < samples; ++i) {
    clock->Advance(1.0 / 60.0);
    world.Frame();
    const double now = clock->Now();
    const double deviceFrame = (now - device->startTime()) * kOutRate;
    const double truth = std::max(0.0, deviceFrame - double(startFrame)) * step;
    const double reported = player->GetLatestProcessedSampleExact();
    const VoiceStatus st = audio.mixer().Status(player->audioSource()->voice());
    const double counter = st.position;  // frames handed to the device before the last callback
    const double e = std::abs(reported - truth) / kClipRate * 1000.0;
    const double c = std::abs(counter - truth) / kClipRate * 1000.0;
    sum += e * e;
    sumCounter += c * c;
    f.worstMs = std::max(f.worstMs, e);
    f.counterWorstMs = std::max(f.counterWorstMs, c);
  }
  f.rmsMs = std::sqrt(sum / samples);
  f.counterRmsMs = std::sqrt(sumCounter / samples);
  AudioClips::Clear();
  return f;
}

std::string ChartText(int events) {
  std::ostringstream s;
  s << R"({"format": 1, "clip": "bench", "sampleRate": 48000, "totalSamples": 8640000, "tracks": [)";
  s << R"({"name": "Elect", "events": [)";
  for (int i = 0; i < events - events / 10; ++i)
    s << (i ? "," : "") << "[" << i * 4000 << "," << i * 4000 << "," << (i % 3 == 2 ? 11 : 1 + i % 2) << "]";
  s << R"(]}, {"name": "long", "events": [)";
  for (int i = 0; i < events / 10; ++i)
    s << (i ? "," : "") << "[" << i * 40000 + 100 << "," << i * 40000 + 20000 << ",2]";
  s << "]}]}";
  return s.str();
}

void BM_ChartParse2000(benchmark::State& state) {
  const std::string text = ChartText(2000);
  for (auto _ : state) benchmark::DoNotOptimize(NoteChart::Parse(text, "bench"));
}
BENCHMARK(BM_ChartParse2000)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  for (int buffer : {256, 1024})
    for (float pitch : {1.0f, 1.2f}) {
      char tag[32];
      std::snprintf(tag, sizeof tag, "%d_p%.1f", buffer, pitch);
      const ClockFigures exact = MeasureClock(buffer, pitch, 0.0);
      const ClockFigures late = MeasureClock(buffer, pitch, 0.002);
      // Headline: callbacks up to 2 ms late, as on a real device. "_steady": callbacks on time.
      std::printf("clock_rms_error_ms_%s: %.4f ms\n", tag, late.rmsMs);
      std::printf("clock_worst_error_ms_%s: %.4f ms\n", tag, late.worstMs);
      std::printf("counter_rms_error_ms_%s: %.4f ms\n", tag, late.counterRmsMs);
      std::printf("counter_worst_error_ms_%s: %.4f ms\n", tag, late.counterWorstMs);
      std::printf("clock_rms_error_ms_%s_steady: %.4f ms\n", tag, exact.rmsMs);
      std::printf("clock_worst_error_ms_%s_steady: %.4f ms\n", tag, exact.worstMs);
    }

  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "sb_rhythm_bench";
  fs::create_directories(dir / "Chartbook");
  std::ofstream(dir / "Chartbook/bench2.json") << ChartText(2000);
  Resources::SetRoot(dir.string());
  std::vector<double> ms;
  for (int i = 0; i < 50; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    auto chart = NoteChart::Load("Chartbook/bench2");
    const auto t1 = std::chrono::steady_clock::now();
    if (!chart || chart->eventCount() != 2000) {
      std::printf("chart_load_ms_2000_events: FAILED\n");
      return 1;
    }
    ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("chart_load_ms_2000_events: %.3f ms\n", ms[ms.size() / 2]);
  std::printf("chart_load_worst_ms_2000_events: %.3f ms\n", ms.back());
  fs::remove_all(dir);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
