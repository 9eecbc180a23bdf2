// Run-time song rendering and build-time generation. Headline lines:
//   preview_start_latency_ms_{mean,max}: asking for a preview until its first 0.1 s is ready
//   play_music_first_second_ms_cold: asking for a play until its first second is ready
//   play_music_ready_ms_{cold,warm}: asking for a play until its first 5 s are ready (cold: the
//     song was never asked for; warm: the menu previewed the same song 4 s before, as the game
//     does). Both are taken on the same songs: they used to be taken on neighbouring songs,
//     whose lengths and styles differ, so warm could come out above cold.
//   full_render_s: a whole song through the library; render_speed_x: song seconds per second
//   generation_s, generation_mb: content_gen into an empty folder
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "content/SongCatalog.h"
#include "content/SongComposer.h"
#include "content/SongLibrary.h"
#include "content/SongRenderer.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void BM_RenderChunk(benchmark::State& state) {
  const Song song = SongComposer::Compose(SongCatalog::Get().Songs()[20]);
  std::vector<float> out(SongRenderer::kChunkFrames * 2);
  int64_t c = 0;
  for (auto _ : state) {
    SongRenderer::RenderChunk(song, c++ % SongRenderer::ChunkCount(song), out.data());
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RenderChunk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const auto& songs = SongCatalog::Get().Songs();

  // Preview latency over songs of every style.
  double sum = 0, worst = 0;
  int count = 0;
  for (int n = 1; n <= 152; n += 10) {
    SongLibrary::ClearCache();
    const auto t0 = Clock::now();
    auto song = SongLibrary::StartPreview(songs[static_cast<size_t>(n)].resource);
    song->WaitRange(SongLibrary::PreviewStartFrame(song->Name()), kSongSampleRate / 10);
    const double ms = Ms(t0, Clock::now());
    sum += ms, worst = std::max(worst, ms), ++count;
  }
  std::printf("preview_start_latency_ms_mean: %.2f ms\n", sum / count);
  std::printf("preview_start_latency_ms_max: %.2f ms\n", worst);

  // Play readiness: first second (what the play starts on), first 5 seconds.
  double first = 0, cold = 0, warm = 0;
  for (int n = 3; n <= 152; n += 30) {
    SongLibrary::ClearCache();
    auto t0 = Clock::now();
    auto song = SongLibrary::StartRender(songs[static_cast<size_t>(n)].resource);
    while (song->FramesReady() < kSongSampleRate) std::this_thread::sleep_for(std::chrono::microseconds(100));
    first = std::max(first, Ms(t0, Clock::now()));
    song->WaitReady(5 * kSongSampleRate);
    cold = std::max(cold, Ms(t0, Clock::now()));
    song.reset();
    SongLibrary::ClearCache();
    auto preview = SongLibrary::StartPreview(songs[static_cast<size_t>(n)].resource);
    std::this_thread::sleep_for(std::chrono::seconds(4));
    t0 = Clock::now();
    auto play = SongLibrary::StartRender(songs[static_cast<size_t>(n)].resource);
    play->WaitReady(5 * kSongSampleRate);
    warm = std::max(warm, Ms(t0, Clock::now()));
  }
  std::printf("play_music_first_second_ms_cold: %.2f ms\n", first);
  std::printf("play_music_ready_ms_cold: %.2f ms\n", cold);
  std::printf("play_music_ready_ms_warm: %.2f ms\n", warm);

  // A whole song, the longest of the table.
  size_t longest = 1;
  int64_t frames = 0;
  for (size_t n = 1; n < songs.size(); ++n) {
    int64_t f = SongLibrary::FrameCount(songs[n].resource);
    if (f > frames) frames = f, longest = n;
  }
  SongLibrary::ClearCache();
  auto t0 = Clock::now();
  auto full = SongLibrary::StartRender(songs[longest].resource);
  full->WaitReady(full->TotalFrames());
  const double fullS = Ms(t0, Clock::now()) / 1000.0;
  std::printf("full_render_s: %.3f s\n", fullS);
  std::printf("render_speed_x: %.1f x\n", static_cast<double>(frames) / kSongSampleRate / fullS);
  std::printf("song_buffer_mb: %.1f MB\n", static_cast<double>(frames) * 2 * sizeof(int16_t) / 1e6);
  SongLibrary::ClearCache();

  // Generation into an empty folder.
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("sb_content_bench_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  t0 = Clock::now();
  const std::string cmd = std::string("\"") + SB_CONTENT_GEN + "\" \"" + dir.string() + "\" > /dev/null";
  if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "content_gen failed\n");
  const double genS = Ms(t0, Clock::now()) / 1000.0;
  uintmax_t bytes = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) bytes += e.file_size();
  }
  fs::remove_all(dir);
  std::printf("generation_s: %.2f s\n", genS);
  std::printf("generation_mb: %.2f MB\n", static_cast<double>(bytes) / 1e6);
  return 0;
}
