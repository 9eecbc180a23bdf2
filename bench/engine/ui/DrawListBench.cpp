// Building the UI draw list for a busy screen: 60 widgets (button plates, icons, bars) and
// 20 labels, in two panels, one of them clipped.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISystem.h"

namespace {
// A screen built once and then rebuilt into draw lists many times. The world owns everything here:
// clock, ui and labels are plain pointers into it, so they are good only while it lives.
struct Screen {
  std::unique_ptr<World> world;
  SteppedClock* clock;
  UISystem* ui;
  std::vector<UILabel*> labels;

  Screen() {
    Log::SetEcho(false);
    auto c = std::make_unique<SteppedClock>();
    // Keep the pointer before the move below, which leaves c empty; Frame needs it to step time.
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    ui = UISystem::Install(*world);
    ui->SetScreenSize(1280, 720);
    GameObject* root = UIRoot::Create();
    GameObject* top = GameObject::Create("Top", root);
    GameObject* list = GameObject::Create("list", root);
    auto* clip = list->AddComponent<UIPanel>();
    clip->clipping = true;
    clip->clipRange = {0, 0, 720, 800};
    clip->depth = 1;
    const char* icons[] = {"star", "coin", "diamond", "heart", "lock", "bolt"};
    // Counts sprites only, not labels: each plate adds two (its plate and its icon), so the first
    // loop ends at 40 and the second adds 20 bars to reach 60.
    int n = 0;
    for (int i = 0; i < 20; ++i) {  // 20 plates with an icon and a label
      GameObject* parent = i < 8 ? top : list;
      GameObject* plate = GameObject::Create("plate" + std::to_string(i), parent);
      // Four columns 170 apart and rows 150 apart: plate 9 has column 1 and row 2, so it sits at
      // (-85, 0).
      plate->transform().localPosition = {float(i % 4) * 170 - 255, float(i / 4) * 150 - 300, 0};
      auto* s = plate->AddComponent<UISprite>();
      s->spriteName = "rounded";
      s->type = UISpriteType::Sliced;
      s->SetDimensions(160, 120);
      s->depth = 1;
      plate->AddComponent<UICollider>();
      GameObject* icon = GameObject::Create("icon", plate);
      icon->transform().localPosition = {-50, 0, 0};
      auto* is = icon->AddComponent<UISprite>();
      is->spriteName = icons[i % 6];
      is->SetDimensions(48, 48);
      is->depth = 2;
      GameObject* text = GameObject::Create("label", plate);
      text->transform().localPosition = {20, 0, 0};
      auto* l = text->AddComponent<UILabel>();
      l->text = "Level " + std::to_string(i + 1);
      l->fontSize = 26;
      l->depth = 3;
      l->effectStyle = UILabelEffect::Outline;
      labels.push_back(l);
      n += 2;
    }
    while (n < 60) {  // bars and dots
      GameObject* g = GameObject::Create("bar" + std::to_string(n), top);
      // Ten columns for twenty bars, all at one height, so bars 40 and 50 land on the same spot,
      // as do 41 and 51.
      g->transform().localPosition = {float(n % 10) * 60 - 270, 560, 0};
      auto* s = g->AddComponent<UISprite>();
      s->spriteName = n % 2 ? "circle" : "white";
      s->type = UISpriteType::Filled;
      s->fillAmount = 0.6f;
      s->SetDimensions(50, 20);
      s->depth = 1;
      ++n;
    }
    // One whole world frame runs before a caller first uses Build directly.
    Frame();
  }
  void Frame() {
    clock->Advance(1.0 / 60.0);
    world->Frame();
  }
};

// Built on the first call and shared by the benchmark and main, so label texts left by one are
// still there for the other.
Screen& TheScreen() {
  static Screen s;
  return s;
}

void BM_BuildUIDrawList(benchmark::State& state) {
  Screen& s = TheScreen();
  int frame = 0;
  for (auto _ : state) {
    // One label changes each frame, as a score counter would.
    s.labels[size_t(frame % 20)]->text = "Score " + std::to_string(frame);
    ++frame;
    s.ui->Build();
    // Keeps the compiler from dropping the build's result as unused.
    benchmark::DoNotOptimize(s.ui->drawList().indices.data());
  }
  state.counters["commands"] = double(s.ui->drawList().commands.size());
}
BENCHMARK(BM_BuildUIDrawList);
}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // Headline figures: the median of 300 builds, and the command count.
  Screen& s = TheScreen();
  std::vector<double> us;
  for (int i = 0; i < 300; ++i) {
    // Set before the clock is read, so making the string is not timed, unlike in the benchmark
    // loop above. Label 0 goes from "Score 0" to "Score 140" twenty builds later.
    s.labels[size_t(i % 20)]->text = "Score " + std::to_string(i * 7);
    const auto t0 = std::chrono::steady_clock::now();
    s.ui->Build();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  // Puts only element 150 in its sorted place, which is all the median needs; with 300 samples it
  // is the upper of the two middle ones.
  std::nth_element(us.begin(), us.begin() + 150, us.end());
  std::printf("ui_drawlist_build_60w_20l_median: %.1f us\n", us[150]);
  std::printf("ui_drawlist_commands_60w_20l: %zu commands\n", s.ui->drawList().commands.size());
  std::printf("ui_drawlist_widgets_drawn: %d widgets\n", s.ui->drawnWidgetCount());
  return 0;
}
