// Cost of the saved-data reads and writes that screens make every frame: a cached read, and a
// write of an unchanged value (which must not reach the store).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"

namespace {

// A world with an in-memory store, song 12 on "d2" chosen and its records read once.
struct DataWorld {
  // World and store are built once per rig, so each benchmark starts from the same known state
  // instead of from what an earlier one left behind.
  DataWorld() : world(std::make_unique<SteppedClock>()), store(std::make_shared<MemoryPreferenceStore>()) {
    // The store has to be in place before the first UserData or LevelData call below, since those
    // static calls are handed no store of their own.
    world.SetService<PreferenceStore>(store);
    // BM_UnchangedWriteCoin and Headlines write 250 again. The numbers must stay equal, or the
    // first of those writes would be a real change.
    store->SetInt("CoinNum", 250);
    LevelData::SetNowMusicID(12);
    LevelData::SetNowLevelDiff("d2");
    // The star benchmarks repeat this 4 for the same reason as the 250 above. It is set after the
    // song and difficulty, so it belongs to the chosen level.
    LevelData::SetNowMusicStarNum(4);
    UserData::GetCoinNum();
    LevelData::GetNowLevelScore();
    // Cleared last, so the seeding and the first reads above are not counted and any later count
    // comes from the measured calls.
    store->reads = store->writes = 0;
  }
  World world;
  std::shared_ptr<MemoryPreferenceStore> store;
};

void BM_CachedReadCoin(benchmark::State& state) {
  DataWorld w;
  // DoNotOptimize makes the result count as used, so the compiler cannot drop the call being
  // timed.
  for (auto _ : state) benchmark::DoNotOptimize(UserData::GetCoinNum());
}
BENCHMARK(BM_CachedReadCoin);

void BM_CachedReadLevelScore(benchmark::State& state) {
  DataWorld w;
  for (auto _ : state) benchmark::DoNotOptimize(LevelData::GetNowLevelScore());
}
BENCHMARK(BM_CachedReadLevelScore);

void BM_UnchangedWriteCoin(benchmark::State& state) {
  DataWorld w;
  for (auto _ : state) UserData::SetCoinNum(250);
  // Checked once after the loop, because the counter adds up over all iterations. A single write
  // to the store turns the result into an error instead of a misleading time.
  if (w.store->writes != 0) state.SkipWithError("an unchanged write reached the store");
}
BENCHMARK(BM_UnchangedWriteCoin);

void BM_UnchangedWriteStarNum(benchmark::State& state) {
  DataWorld w;
  for (auto _ : state) LevelData::SetNowMusicStarNum(4);
  if (w.store->writes != 0) state.SkipWithError("an unchanged write reached the store");
}
BENCHMARK(BM_UnchangedWriteStarNum);

// Median over rounds of the time per call, in nanoseconds.
template <class F>
double MedianNs(F&& f) {
  // An odd number of rounds gives a true middle value: after sorting, index 31 / 2 = 15 has 15
  // rounds on either side.
  constexpr int kRounds = 31;
  constexpr int kCalls = 20000;
  std::vector<double> v;
  for (int r = 0; r < kRounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kCalls; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    // Dividing by the calls spreads the cost of the two clock readings over 20,000 of them. A
    // round of 100,000 ns gives 5 ns per call.
    v.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / kCalls);
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Headlines() {
  // All four measurements share this rig, so its counters cover 4 * 31 * 20,000 = 2,480,000 calls
  // by the time they are printed.
  DataWorld w;
  const double coinRead = MedianNs([] { benchmark::DoNotOptimize(UserData::GetCoinNum()); });
  const double scoreRead = MedianNs([] { benchmark::DoNotOptimize(LevelData::GetNowLevelScore()); });
  const double coinWrite = MedianNs([] { UserData::SetCoinNum(250); });
  const double starWrite = MedianNs([] { LevelData::SetNowMusicStarNum(4); });
  std::printf("data_cached_read_coin: %.1f ns\n", coinRead);
  std::printf("data_cached_read_level_score: %.1f ns\n", scoreRead);
  std::printf("data_unchanged_write_coin: %.1f ns\n", coinWrite);
  std::printf("data_unchanged_write_level_star: %.1f ns\n", starWrite);
  // Reads and writes are added together: 0 means that no measured call touched the store.
  std::printf("data_store_accesses_after_first_read: %d count\n", w.store->reads + w.store->writes);
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Headlines();
  return 0;
}
