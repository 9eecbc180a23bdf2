// Mixer cost and how soon a long song is ready to play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using Ms = std::chrono::duration<double, std::milli>;

// Samples are interleaved by frame, and each channel is shifted by one radian so that left and
// right differ. The 0.05 amplitude leaves headroom: sixteen tones at volume 0.5 add up to at most
// 0.4 before panning.
std::shared_ptr<AudioClip> Tone(int rate, int channels, double seconds, double hz) {
  const int frames = int(rate * seconds);
  std::vector<float> pcm(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[size_t(i * channels + c)] = 0.05f * float(std::sin(i * hz / rate * 6.2832 + c));
  return AudioClip::Create("tone", frames, channels, rate, pcm.data());
}

// 16 voices: stereo and mono clips at 48 and 44.1 kHz, some at other pitches, all looping.
struct SixteenVoices {
  AudioMixer mixer{AudioConfig{}};
  std::vector<std::shared_ptr<AudioClip>> clips;
  SixteenVoices() {
    for (int i = 0; i < 16; ++i) {
      // Odd voices are at 44.1 kHz and every third one, from voice 0, is mono, which gives six
      // mono and ten stereo clips. Pitches run from 110 to 1760 Hz.
      auto clip = Tone(i % 2 ? 44100 : 48000, i % 3 ? 2 : 1, 4.0, 110.0 * (i + 1));
      const int v = mixer.AcquireVoice();
      VoiceParams p;
      p.volume = 0.5f;
      // Voices 3, 7, 11 and 15 play faster. All four are odd, so their clips combine the 44.1 kHz
      // rate with the changed pitch.
      p.pitch = i % 4 == 3 ? 1.2f : 1.0f;
      // i % 5 - 2 runs from -2 to 2, so pan takes the five steps from -1 to 1.
      p.pan = float(i % 5 - 2) / 2.0f;
      // The clips last 4 seconds but main renders about 20. Without looping, most of that run
      // would measure voices that had already ended.
      p.loop = true;
      mixer.SetParams(v, p);
      mixer.SetClip(v, clip);
      mixer.Play(v, 0);
      clips.push_back(clip);
    }
  }
};

void BM_Mix16Voices256(benchmark::State& state) {
  SixteenVoices s;
  // 256 frames of two interleaved channels.
  std::vector<float> out(512);
  double t = 0;
  for (auto _ : state) {
    s.mixer.Render(out.data(), 256, t);
    // Time moves on by exactly one buffer, about 5.33 ms, so that successive calls describe a
    // continuous output.
    t += 256.0 / 48000;
    benchmark::DoNotOptimize(out.data());
  }
  // An item is one output frame, so a reported rate of 48,000 items per second would be just real
  // time.
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_Mix16Voices256);

// Writes a 16-bit PCM WAV with a 44-byte header. Numbers go out in the machine's own byte order,
// so the host has to be little-endian, as the format is.
void WriteWav(const fs::path& path, int rate, int channels, double seconds) {
  const uint32_t frames = uint32_t(rate * seconds);
  const uint32_t bytes = frames * uint32_t(channels) * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The RIFF size leaves out the 8 bytes up to and including itself: 36 header bytes remain, then
  // the samples.
  u32(36 + bytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  // Bytes per second, then bytes per frame below: 44100 * 2 * 2 = 176,400 and 4 for the stereo
  // song.
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  f.write("data", 4);
  u32(bytes);
  std::vector<int16_t> pcm(size_t(frames) * size_t(channels));
  for (uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      pcm[i * uint32_t(channels) + uint32_t(c)] = int16_t(8000 * std::sin(i * 0.031 * (c + 1)));
  f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(pcm.size() * 2));
}

// Time from asking for the file until it can start playing, and until it is fully decoded.
void MeasureLoad(const char* name, const fs::path& path) {
  // Both start far above any real time, so the first run replaces them.
  double ready = 1e9, full = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    auto clip = AudioClip::LoadFile(path.string());
    const auto t1 = std::chrono::steady_clock::now();
    // An empty clip ends the measurement before the wait below, and no times are printed for that
    // file.
    if (clip->empty()) {
      std::printf("%s_ready_ms: FAILED\n", name);
      return;
    }
    while (!clip->ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    // The wait polls every 200 microseconds, so the full decoding time can come out late by about
    // one sleep.
    const auto t2 = std::chrono::steady_clock::now();
    // The fastest of three runs is the one least disturbed by other work. Each figure keeps its
    // own minimum, so the two may come from different runs.
    ready = std::min(ready, Ms(t1 - t0).count());
    full = std::min(full, Ms(t2 - t0).count());
  }
  std::printf("%s_ready_to_play_ms: %.2f ms\n", name, ready);
  std::printf("%s_fully_decoded_ms: %.2f ms\n", name, full);
}
}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  {
    SixteenVoices s;
    std::vector<float> out(512);
    // The integer division comes first: 48000 / 256 = 187, times 20 = 3740 buffers, or about 19.95
    // s. The percentage below uses this exact length.
    const int buffers = 48000 / 256 * 20;  // 20 s of output
    double t = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < buffers; ++i) {
      s.mixer.Render(out.data(), 256, t);
      t += 256.0 / 48000;
    }
    // Elapsed time of the loop in seconds, taken on the steady clock. As the loop never waits for
    // a device, it stands for the work done.
    const double cpu = Ms(std::chrono::steady_clock::now() - t0).count() / 1000.0;
    std::printf("mixer_cpu_percent_16_sources_48k: %.3f %%\n", 100.0 * cpu / (buffers * 256.0 / 48000));
  }

  const fs::path dir = fs::temp_directory_path() / "sb_audio_bench";
  fs::create_directories(dir);
  WriteWav(dir / "song.wav", 44100, 2, 180);
  MeasureLoad("wav_3min_stereo", dir / "song.wav");
  // No Vorbis encoder library is linked; the song is encoded with sox when it is installed.
  const std::string ogg = (dir / "song.ogg").string();
  // The quotes keep a path with spaces in one piece for the shell, and the redirection keeps the
  // encoder's messages out of the printed figures.
  const std::string cmd =
      "sox -n -r 44100 -c 2 '" + ogg + "' synth 180 pinknoise synth 180 sine mix 110-880 vol 0.3 >/dev/null 2>&1";
  // A missing or failing sox gives a non-zero status. The run then goes on with the WAV figures
  // alone.
  if (std::system(cmd.c_str()) == 0 && fs::exists(ogg)) {
    MeasureLoad("ogg_3min_stereo", ogg);
  } else {
    std::printf("# sox not found: no OGG input, the OGG figures are missing\n");
  }
  fs::remove_all(dir);

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
