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
#include "engine/audio/DeviceTimeline.h"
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
  int backwardSteps = 0, counted = 0;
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

// A device as phones and desktops have them: it consumes frames on its own crystal, 200 ppm
// off the system clock; it holds `queue` buffers and asks for the next one when one has been
// consumed, its callback thread waking up to 1 ms late and, every 1.7 s, stalled for 20 ms,
// after which the missed callbacks run at once; what it consumes reaches the ear `dacLatency`
// later. It reports its latency (queued buffers beyond the first, plus the DAC's), as output
// APIs do, and its callbacks are stamped as the SDL device stamps them. The truth is the frame
// the device really plays at the moment the game reads the clock.
ClockFigures MeasureRealisticClock(int bufferFrames, double driftPpm) {
  auto clockOwned = std::make_unique<SteppedClock>();
  SteppedClock* clock = clockOwned.get();
  World world(std::move(clockOwned));
  AudioConfig config;
  config.sampleRate = kOutRate;
  config.bufferFrames = bufferFrames;
  AudioSystem::Install(world, AudioDeviceKind::Null, config);
  AudioMixer mixer(config);  // driven here, by the simulated device
  const int queue = std::max(2, int(std::ceil(0.026 * kOutRate / bufferFrames)) + 1);
  const double dacLatency = 0.008;
  const double deviceRate = kOutRate * (1.0 + driftPpm * 1e-6);
  const double reportedLatency = double(queue - 1) * bufferFrames / kOutRate + dacLatency;

  const int frames = kClipRate * 240;
  std::vector<float> pcm(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) pcm[size_t(i)] = 0.2f * float(std::sin(i * 0.05));
  auto clip = AudioClip::Create("bench", frames, 1, kClipRate, pcm.data());
  const int voice = mixer.AcquireVoice();
  mixer.SetClip(voice, clip);

  DeviceTimeline timeline(kOutRate);
  std::vector<float> buffer(size_t(bufferFrames) * 2);
  uint32_t rng = 987654321u;
  auto uniform = [&] {
    rng = rng * 1664525u + 1013904223u;
    return double(rng >> 8) / double(1u << 24);
  };
  const double t0 = 0.1;  // the device starts here; buffer k is consumed from t0 + k * B / rate
  int64_t asked = 0;      // buffers rendered
  double stallUntil = -1, nextStall = 1.7;
  // Buffer k is asked for once buffer k - queue + 1 starts being consumed (the ring has room).
  auto due = [&](int64_t k) { return t0 + double(k - queue + 1) * bufferFrames / deviceRate; };
  double lastCallback = 0;
  auto runCallbacksUntil = [&](double now) {
    for (;;) {
      double at = std::max(due(asked), lastCallback) + 0.001 * uniform();
      if (at >= nextStall) {  // a stall: nothing runs until it ends, then the missed ones at once
        stallUntil = nextStall + 0.020;
        nextStall += 1.7;
      }
      if (at < stallUntil) at = stallUntil + 0.00005 * double(asked % 4);
      if (at > now) return;
      lastCallback = at;
      const double stamp = timeline.Stamp(at, asked * bufferFrames) + reportedLatency;
      mixer.Render(buffer.data(), bufferFrames, stamp);
      ++asked;
    }
  };
  // Start playing; the first buffer asked for holds the song's first frame.
  runCallbacksUntil(t0 - 0.05);
  mixer.Play(voice, 0, 1);
  clock->Advance(0.0);
  const int64_t firstBuffer = asked;
  // The device plays frame f at t0 + f / deviceRate + dacLatency (f counted from its start).
  const double songStartsAt = t0 + double(firstBuffer) * bufferFrames / deviceRate + dacLatency;

  double sum = 0, last = -1;
  ClockFigures f;
  const int samples = 60 * 180;
  for (int i = 0; i < samples; ++i) {
    clock->Advance(1.0 / 60.0 + 0.0007 * (uniform() - 0.5));  // frames a little uneven
    const double now = clock->Now();
    runCallbacksUntil(now);
    const double truth = std::max(0.0, (now - songStartsAt) * deviceRate) * double(kClipRate) / kOutRate;
    const double reported = mixer.Status(voice).PositionAt(now);
    const double rep = std::max(reported, last);  // the music player's floor
    if (reported < last - 1e-6) f.backwardSteps++;
    last = rep;
    if (now < songStartsAt + 0.1) continue;
    const double e = std::abs(rep - truth) / kClipRate * 1000.0;
    sum += e * e;
    f.worstMs = std::max(f.worstMs, e);
    f.counted++;
  }
  f.rmsMs = std::sqrt(sum / std::max(1, f.counted));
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

  // The realistic device: drift both ways, small and large buffers.
  for (int buffer : {256, 1024})
    for (double ppm : {200.0, -200.0}) {
      const ClockFigures r = MeasureRealisticClock(buffer, ppm);
      char tag[32];
      std::snprintf(tag, sizeof tag, "%d_%s%.0fppm", buffer, ppm < 0 ? "minus" : "plus", std::abs(ppm));
      std::printf("clock_realistic_rms_error_ms_%s: %.4f ms\n", tag, r.rmsMs);
      std::printf("clock_realistic_worst_error_ms_%s: %.4f ms\n", tag, r.worstMs);
      std::printf("clock_realistic_backward_steps_%s: %d count\n", tag, r.backwardSteps);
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
