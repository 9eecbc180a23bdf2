// Preference store and HTTP figures: a frame of 100 writes committed, a read of a key already
// read, and a loopback GET handed to the main thread.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Http.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {

// mkdtemp overwrites the six X characters in place with a unique name, so it needs the string's
// writable buffer. Each benchmark run thus gets a new, empty directory.
std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sb-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

// Carry the figures from the benchmark functions to main. The library may call a function several
// times, and the last call's value stays. A benchmark left out by a filter leaves its figure at 0.
double g_commitMs = 0, g_readNs = 0, g_roundTripMs = 0, g_roundTripFrames = 0;

void BM_CommitFrameOf100Writes(benchmark::State& state) {
  const std::string dir = MakeTempDir();
  {
    // The inner scope destroys the store before its directory is deleted.
    SqlitePreferenceStore store(dir + "/prefs.sqlite");
    int frame = 0;
    for (auto _ : state) {
      // A new number for each frame, so that all 100 writes change a value instead of repeating
      // the stored one.
      ++frame;
      for (int i = 0; i < 100; ++i) store.SetInt("level" + std::to_string(i) + "d1", frame);
      store.Commit();
    }
    // The headline figure is measured separately over a fixed 50 frames. Here f starts at 0 while
    // the loop above ended at 1 or more, so the first frame's writes are changes too.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kFrames = 50;
    for (int f = 0; f < kFrames; ++f) {
      for (int i = 0; i < 100; ++i) store.SetInt("level" + std::to_string(i) + "d1", f);
      store.Commit();
    }
    // A mean per frame, which includes building the 100 key strings.
    g_commitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommitFrameOf100Writes)->Unit(benchmark::kMicrosecond);

void BM_CachedRead(benchmark::State& state) {
  const std::string dir = MakeTempDir();
  {
    SqlitePreferenceStore store(dir + "/prefs.sqlite");
    // Fills the store with other keys, so the read is not measured on a store that holds a single
    // entry.
    for (int i = 0; i < 500; ++i) store.SetInt("key" + std::to_string(i), i);
    store.Commit();
    const std::string key = "MaxCanTryLevel";
    store.SetInt(key, 15);
    // Committed before timing, so no write is pending while the reads run.
    store.Commit();
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(key, 0));
    constexpr int kReads = 2000000;
    const auto start = std::chrono::steady_clock::now();
    int64_t sum = 0;
    for (int i = 0; i < kReads; ++i) {
      sum += store.GetInt(key, 0);
      // Makes the compiler assume that memory has changed, so it cannot read once and reuse the
      // value for all two million turns.
      benchmark::ClobberMemory();
    }
    // Uses the sum before the clock is read, which keeps the loop from being removed as dead code.
    benchmark::DoNotOptimize(sum);
    g_readNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kReads;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CachedRead);

void BM_LoopbackGetToMainThread(benchmark::State& state) {
  httplib::Server server;
  server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Date", "Tue, 15 Nov 1994 08:12:31 GMT");
    res.set_content("ok", "text/plain");
  });
  // Without it, the second write could be held back until the first is acknowledged, and that
  // delay would swamp the round trip.
  server.set_tcp_nodelay(true);  // its reply goes out in two writes
  // The system picks a free port. Binding happens before the thread starts, so the number is known
  // here and can go into the URL.
  const int port = server.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks until the server is stopped, so it needs its own thread.
  std::thread thread([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/time";
  {
    // The inner scope takes down the world and its HTTP service while the server is still running.
    World world(std::make_unique<RealClock>());
    Http* http = InstallHttp(world);
    double totalMs = 0;
    int64_t frames = 0, trips = 0;
    for (auto _ : state) {
      // The clock starts before Get, so issuing the request is part of the round trip.
      const auto start = std::chrono::steady_clock::now();
      auto req = http->Get(url);
      int f = 0;
      while (!req->isDone()) {
        // A 60 fps frame loop, but spinning instead of sleeping so the hand-off is measured.
        world.Frame();
        ++f;
        // Checked again so that a finished request adds no pause to its time. Otherwise the 50
        // microsecond sleep sets how finely completion is noticed.
        if (!req->isDone()) std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
      totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames += f;
      ++trips;
    }
    g_roundTripMs = totalMs / double(trips);
    g_roundTripFrames = double(frames) / double(trips);
  }
  // The order matters: stop makes the listening call return, and join would otherwise wait
  // forever.
  server.stop();
  thread.join();
}
BENCHMARK(BM_LoopbackGetToMainThread)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("prefs_commit_100_writes_ms: %.3f ms\n", g_commitMs);
  std::printf("prefs_cached_read_ns: %.1f ns\n", g_readNs);
  std::printf("http_loopback_get_round_trip_ms: %.3f ms\n", g_roundTripMs);
  // Converts the time to 60 fps frames of 16.67 ms instead of using the loop's own, much shorter
  // turns: 1 ms prints as 0.06.
  std::printf("http_loopback_get_frames_at_60fps: %.2f frames\n", g_roundTripMs / (1000.0 / 60.0));
  return 0;
}
