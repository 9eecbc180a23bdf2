// Frame cost of the engine core: component updates, delayed calls and look-ups by tag.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

struct Counter : Component {
  int* count = nullptr;
  void Update() override { ++*count; }
};

struct Host : Component {};

// A world of 2,000 components that count their updates.
struct UpdateRig {
  static constexpr int kComponents = 2000;
  SteppedClock* clock;
  std::unique_ptr<World> world;
  int count = 0;
  UpdateRig() {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    for (int i = 0; i < kComponents; ++i) GameObject::Create("o")->AddComponent<Counter>()->count = &count;
    world->Frame();
  }
  void Round() {
    clock->Advance(1.0 / 60.0);
    world->Frame();
  }
};

// 100 components holding 10,000 pending delayed calls, each scheduled and fired once a round.
struct TimerRig {
  static constexpr int kCalls = 10000;
  SteppedClock* clock;
  std::unique_ptr<World> world;
  std::vector<Host*> hosts;
  int fired = 0;
  TimerRig() {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    for (int i = 0; i < 100; ++i) hosts.push_back(GameObject::Create("h")->AddComponent<Host>());
    world->Frame();
  }
  void Round() {
    for (int i = 0; i < kCalls; ++i) hosts[i % 100]->Invoke("Tick", 0.001f * float(i % 50), [this] { ++fired; });
    clock->Advance(0.1);
    world->Frame();
  }
};

// A scene of 20,000 objects made before the tagged one (the worst place for it), and 1,000
// spawns a round that each look up that tagged object, as every spawned note does.
struct TagRig {
  static constexpr int kLookUps = 1000;
  std::unique_ptr<World> world;
  GameObject* found = nullptr;
  TagRig() {
    world = std::make_unique<World>(std::make_unique<SteppedClock>());
    for (int i = 0; i < 20000; ++i) GameObject::Create("note");
    GameObject::Create("Track")->tag = "CreatObj";
    world->Frame();
  }
  void Round() {
    for (int i = 0; i < kLookUps; ++i) benchmark::DoNotOptimize(found = GameObject::FindWithTag("CreatObj"));
  }
};

template <class Rig>
void Run(benchmark::State& state, int perRound, const char* counter) {
  Rig rig;
  for (auto _ : state) rig.Round();
  state.counters[counter] = benchmark::Counter(double(state.iterations()) * perRound,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ComponentUpdate(benchmark::State& state) { Run<UpdateRig>(state, UpdateRig::kComponents, "s_per_update"); }
BENCHMARK(BM_ComponentUpdate);

void BM_DelayedCalls(benchmark::State& state) { Run<TimerRig>(state, TimerRig::kCalls, "s_per_call"); }
BENCHMARK(BM_DelayedCalls);

void BM_FindWithTag(benchmark::State& state) { Run<TagRig>(state, TagRig::kLookUps, "s_per_lookup"); }
BENCHMARK(BM_FindWithTag);

// The median over `rounds` rounds of the time per item.
template <class Rig>
double MedianNs(int rounds, int perRound) {
  Rig rig;
  std::vector<double> v;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    rig.Round();
    const auto t1 = std::chrono::steady_clock::now();
    v.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / perRound);
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  Log::SetEcho(false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("core_component_update: %.1f ns\n", MedianNs<UpdateRig>(200, UpdateRig::kComponents));
  std::printf("core_delayed_call_scheduled_and_fired: %.1f ns\n", MedianNs<TimerRig>(50, TimerRig::kCalls));
  std::printf("core_find_with_tag_among_20000_objects: %.1f ns\n", MedianNs<TagRig>(50, TagRig::kLookUps));
  return 0;
}
