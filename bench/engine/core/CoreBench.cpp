// Frame cost of the engine core: component updates and delayed calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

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

// 2,000 updating components: the cost of one frame divided by the components updated.
void BM_ComponentUpdate(benchmark::State& state) {
  auto clock = std::make_unique<SteppedClock>();
  SteppedClock* c = clock.get();
  World world(std::move(clock));
  int count = 0;
  for (int i = 0; i < 2000; ++i) GameObject::Create("o")->AddComponent<Counter>()->count = &count;
  world.Frame();
  for (auto _ : state) {
    c->Advance(1.0 / 60.0);
    world.Frame();
  }
  state.counters["ns_per_update"] =
      benchmark::Counter(double(state.iterations()) * 2000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate);

// 10,000 pending delayed calls, each scheduled and fired once per round.
void BM_DelayedCalls(benchmark::State& state) {
  auto clock = std::make_unique<SteppedClock>();
  SteppedClock* c = clock.get();
  World world(std::move(clock));
  std::vector<Host*> hosts;
  for (int i = 0; i < 100; ++i) hosts.push_back(GameObject::Create("h")->AddComponent<Host>());
  world.Frame();
  int fired = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) hosts[i % 100]->Invoke("Tick", 0.001f * float(i % 50), [&fired] { ++fired; });
    c->Advance(0.1);
    world.Frame();
  }
  benchmark::DoNotOptimize(fired);
  state.counters["ns_per_call"] =
      benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DelayedCalls);

template <class F>
double MedianNs(int rounds, F&& f) {
  std::vector<double> v;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    const double per = f();
    const auto t1 = std::chrono::steady_clock::now();
    v.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count() / per);
  }
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void Headlines() {
  Log::SetEcho(false);
  {
    auto clock = std::make_unique<SteppedClock>();
    SteppedClock* c = clock.get();
    World world(std::move(clock));
    int count = 0;
    for (int i = 0; i < 2000; ++i) GameObject::Create("o")->AddComponent<Counter>()->count = &count;
    world.Frame();
    const double ns = MedianNs(200, [&] {
      c->Advance(1.0 / 60.0);
      world.Frame();
      return 2000.0;
    });
    std::printf("core_component_update: %.1f ns\n", ns);
  }
  {
    auto clock = std::make_unique<SteppedClock>();
    SteppedClock* c = clock.get();
    World world(std::move(clock));
    std::vector<Host*> hosts;
    for (int i = 0; i < 100; ++i) hosts.push_back(GameObject::Create("h")->AddComponent<Host>());
    world.Frame();
    int fired = 0;
    const double ns = MedianNs(50, [&] {
      for (int i = 0; i < 10000; ++i) hosts[i % 100]->Invoke("Tick", 0.001f * float(i % 50), [&fired] { ++fired; });
      c->Advance(0.1);
      world.Frame();
      return 10000.0;
    });
    std::printf("core_delayed_call_scheduled_and_fired: %.1f ns\n", ns);
  }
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
