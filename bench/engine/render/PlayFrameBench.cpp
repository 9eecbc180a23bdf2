// A play-like frame drawn offscreen at 1280x720: a curved, fogged, scrolling track, 300
// boxes, two additive particle systems and a UI list the size of a play screen (60 widgets
// of nine-sliced sprites and 20 labels). Prints the median frame time over 300 frames and
// the draw calls of the UI pass. SB_RENDER_BENCH_SHOT=<file.png> also writes one frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CurvedTrack.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/UIDrawList.h"

namespace {

// Draws a checkerboard of 8-pixel cells, so textures need no files. The seed shifts the parity:
// with 0 the corner cell is light, with 1 it is dark.
std::shared_ptr<Texture> MakeTexture(const char* name, int size, uint8_t seed) {
  Image img;
  img.width = img.height = size;
  img.rgba.resize(size_t(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* p = img.pixel(x, y);
      const bool stripe = ((x / 8) + (y / 8) + seed) % 2 == 0;
      p[0] = stripe ? 230 : 60;
      p[1] = stripe ? 230 : 80;
      p[2] = stripe ? 255 : 140;
      p[3] = 255;
    }
  auto t = std::make_shared<Texture>(name, std::move(img));
  // Step lets the track's texture offset grow without limit, so the texture has to wrap.
  t->repeat = true;
  return t;
}

struct PlayScene {
  // Borrowed: the world owns the clock, so this pointer is good only as long as the world lives.
  SteppedClock* clock = nullptr;
  std::unique_ptr<World> world;
  std::shared_ptr<Renderer> renderer;
  std::shared_ptr<Texture> trackTex, atlas, font;
  std::shared_ptr<Material> trackMat;
  std::shared_ptr<UIDrawList> ui = std::make_shared<UIDrawList>();
  float scroll = 0;

  // Must succeed once before Step is called. It sets up the world and renderer, then the scene,
  // then the UI, and ends with warm-up frames so that timing starts from a settled state.
  bool Build() {
    auto c = std::make_unique<SteppedClock>();
    // Taken before the move below, which leaves c empty.
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = 1280;
    o.height = 720;
    renderer = Renderer::Install(*world, o);
    // Stops before any texture or mesh is made; main then reports the missing context and exits
    // with 1.
    if (!renderer->hasContext()) return false;
    // A fixed seed makes whatever draws on the engine's random numbers repeat from run to run.
    Random::InitState(3);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = {0, 3, -6};
    cam->transform().localEulerAngles = {12, 0, 0};
    cam->AddComponent<Camera>()->backgroundColor = {0.05f, 0.02f, 0.12f, 1};
    RenderSettings::Current().fog = true;
    RenderSettings::Current().fogColor = {0.3f, 0.1f, 0.4f, 1};
    RenderSettings::Current().fogStartDistance = 20;
    RenderSettings::Current().fogEndDistance = 140;
    CurvedTrack::Current().verticalBend = 4;
    CurvedTrack::Current().horizontalBend = -6;
    CurvedTrack::Current().verticalBias = CurvedTrack::Current().horizontalBias = 10;

    trackTex = MakeTexture("track", 64, 0);
    trackMat = std::make_shared<Material>(MaterialKind::Opaque, Color{0.6f, 0.7f, 1.0f, 1});
    trackMat->SetTexture("_MainTex", trackTex);
    auto trackMesh = Mesh::TrackSegment(4, 40, 32);
    // Segments stand at z = 0, 40, 80 and 120. They share one material, so the single offset set
    // in Step scrolls them all together.
    for (int i = 0; i < 4; ++i) {
      GameObject* seg = GameObject::Create("segment");
      seg->transform().localPosition = {0, 0, float(i) * 40.0f};
      seg->AddComponent<MeshRenderer>(trackMesh, trackMat);
    }
    // Notes on the two lanes, a long-note tail, and a ring of scenery cubes.
    auto box = Mesh::Box({0.9f, 0.5f, 0.5f});
    std::shared_ptr<Material> noteMats[2] = {std::make_shared<Material>(MaterialKind::Opaque, Color{1, 0.3f, 0.3f, 1}),
                                             std::make_shared<Material>(MaterialKind::Opaque, Color{0.3f, 0.6f, 1, 1})};
    for (auto& m : noteMats) m->lit = true;
    for (int i = 0; i < 150; ++i) {
      GameObject* n = GameObject::Create("note");
      // Even notes go left and odd ones right, one unit apart in depth from z = 2 to 151, so the
      // last ones lie beyond the fog's end distance of 140.
      n->transform().localPosition = {i % 2 ? 1.0f : -1.0f, 0.3f, 2.0f + float(i) * 1.0f};
      n->AddComponent<MeshRenderer>(box, noteMats[i % 2]);
    }
    auto cube = Mesh::Box();
    auto cubeMat = std::make_shared<Material>(MaterialKind::Opaque, Color{0.8f, 0.8f, 0.9f, 1});
    cubeMat->lit = true;
    for (int i = 0; i < 150; ++i) {
      GameObject* c2 = GameObject::Create("cube");
      // Each cube turns 0.3 radians further and sits one unit deeper, so the ring is a spiral with
      // about 21 cubes per turn. Odd and even cubes are also pushed 6 units to opposite sides:
      // cube 0 lands at x = 8 - 6 = 2, y = 2.
      const float a = float(i) * 0.3f;
      c2->transform().localPosition = {8.0f * std::cos(a) + (i % 2 ? 6.0f : -6.0f), 2.0f + 3.0f * std::sin(a),
                                       float(i)};
      // Heights cycle through 1 to 5, while the mesh and material stay shared.
      c2->transform().localScale = {1, 1.0f + float(i % 5), 1};
      c2->AddComponent<MeshRenderer>(cube, cubeMat);
    }
    GameObject* tail = GameObject::Create("tail");
    tail->transform().localPosition = {1, 0.02f, 4};
    // The tail is blended, unlike the opaque track, notes and cubes, so the frame also covers that
    // path.
    auto tailMat = std::make_shared<Material>(MaterialKind::AlphaBlend, Color{0.4f, 1, 0.8f, 0.8f});
    tail->AddComponent<MeshRenderer>(Mesh::LongNoteTail(0.6f, 12, 0.05f, 16, 0.2f), tailMat);
    for (float x : {-1.0f, 1.0f}) {
      GameObject* fx = GameObject::Create("hit fx");
      fx->transform().localPosition = {x, 0.5f, 0};
      auto* ps = fx->AddComponent<ParticleSystem>();
      // At 120 particles a second, each living 1 s, a system settles at about 120. The 90 warm-up
      // steps last 1.5 s, long enough to get there.
      ps->emissionRate = 120;
      ps->startLifetime = 1;
      ps->startSpeed = 3;
      ps->spreadAngle = 60;
      ps->startSize = 0.25f;
      ps->startColor = {1, 0.8f, 0.3f, 1};
      ps->endColor = {1, 0.2f, 0.1f, 0};
      ps->gravity = {0, -3, 0};
      ps->material->SetColor("_TintColor", {0.8f, 0.6f, 1, 1});
    }

    atlas = MakeTexture("atlas", 256, 1);
    font = MakeTexture("font", 512, 0);
    // Runs after the atlas and font are made, because the draw commands store their raw pointers.
    BuildUI();
    world->SetService<UIDrawList>(ui);
    // Warm up: particles reach their steady count, textures and meshes are uploaded.
    for (int i = 0; i < 90; ++i) Step();
    return true;
  }

  // What a widget layer hands over for a play screen: per panel, its widgets (nine quads
  // each, from the sprite atlas) then its labels (a quad per glyph, from the font atlas);
  // one command per widget or label, in that order; the last panel is a clipped scroll view.
  void BuildUI() {
    // Adds a rectangle as two triangles over four shared corners. The texture's v runs opposite to
    // y: the y0 edge gets 1 and the y1 edge 0.
    auto quad = [&](float x0, float y0, float x1, float y1, uint8_t a) {
      // Read before the corners are added, since indices count from the start of the whole list.
      // The second quad has base 4 and uses 4, 5, 6 and 4, 6, 7.
      const uint32_t base = uint32_t(ui->vertices.size());
      ui->vertices.push_back({x0, y0, 0, 1, 255, 255, 255, a});
      ui->vertices.push_back({x1, y0, 1, 1, 255, 255, 255, a});
      ui->vertices.push_back({x1, y1, 1, 0, 255, 255, 255, a});
      ui->vertices.push_back({x0, y1, 0, 0, 255, 255, 255, a});
      ui->indices.insert(ui->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    // Covers every index added since first, so the caller notes first, adds its quads and then
    // calls this. A widget's nine quads give 54 indices and a label's twelve give 72.
    auto command = [&](Texture* t, uint32_t first, bool clipped) {
      UIDrawCommand c;
      c.texture = t;
      c.firstIndex = first;
      c.indexCount = uint32_t(ui->indices.size()) - first;
      c.clipped = clipped;
      // Filled in for all commands, with the flag telling which ones are clipped. The last panel's
      // quads lie wholly inside this rectangle, so the clipping hides none of them.
      c.clip = {-340, -600, 340, -200};
      ui->commands.push_back(c);
    };
    int widget = 0, label = 0;
    for (int panel = 0; panel < 4; ++panel) {
      const bool clipped = panel == 3;
      for (int w = 0; w < 15; ++w, ++widget) {
        const uint32_t first = uint32_t(ui->indices.size());
        // Five columns 135 apart, three rows 80 apart and panels 300 apart. Widget 7 of panel 1
        // starts at x = -330 + 2 * 135 = -60, y = 560 - 300 - 80 = 180.
        const float x = -330.0f + float(w % 5) * 135.0f, y = 560.0f - float(panel) * 300.0f - float(w / 5) * 80.0f;
        for (int sy = 0; sy < 3; ++sy)
          for (int sx = 0; sx < 3; ++sx)
            quad(x + float(sx) * 40, y - float(sy) * 20, x + float(sx) * 40 + 40, y - float(sy) * 20 + 20, 200);
        command(atlas.get(), first, clipped);
      }
      for (int l = 0; l < 5; ++l, ++label) {
        const uint32_t first = uint32_t(ui->indices.size());
        const float x = -320.0f + float(l) * 130.0f, y = 500.0f - float(panel) * 300.0f;
        // Glyphs are 8 wide and placed 9 apart, so a label of twelve is 11 * 9 + 8 = 107 wide.
        for (int g = 0; g < 12; ++g) quad(x + float(g) * 9, y, x + float(g) * 9 + 8, y + 14, 255);
        command(font.get(), first, clipped);
      }
    }
    (void)widget;
    (void)label;
  }

  // One whole frame, used for warm-up and for both measurements. The offset and the clock change
  // before Frame so that this frame shows them, and Finish comes last so that its cost falls
  // inside the timed step.
  void Step() {
    scroll += 0.01f;
    trackMat->SetTextureOffset("_MainTex", {0, scroll});
    clock->Advance(1.0 / 60.0);
    world->Frame();
    renderer->Finish();
  }
};

// Benchmark functions receive only their state, so the scene reaches them through this pointer.
// main sets it before the benchmarks run and owns the scene.
PlayScene* gScene = nullptr;

// Goes on with the scene main has already warmed up and stepped, so no set-up is timed.
void BM_PlayFrame(benchmark::State& state) {
  for (auto _ : state) gScene->Step();
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  PlayScene scene;
  if (!scene.Build()) {
    std::printf("render bench: no GL context\n");
    return 1;
  }
  gScene = &scene;
  // CPU time of every thread of the process (llvmpipe rasterises on its own threads): a
  // figure that depends less on what else the machine is running than the wall time.
  auto cpuMs = [] {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    // User and system time are added and brought to milliseconds: 2 s and 500,000 microseconds
    // make 2500.
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e3 + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e3;
  };
  // Read after Build, which keeps set-up and the warm-up frames out of the figure.
  const double cpu0 = cpuMs();
  std::vector<double> ms;
  for (int i = 0; i < 300; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    scene.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // Sums all threads, so it can exceed the wall time of a frame when several work at once. It is
  // taken before the sort and the screenshot, which would add to it.
  const double cpuPerFrame = (cpuMs() - cpu0) / double(ms.size());
  std::sort(ms.begin(), ms.end());
  // Saved after the timed frames, so writing the file does not affect the figures above.
  if (const char* shot = std::getenv("SB_RENDER_BENCH_SHOT")) scene.renderer->SaveScreenshot(shot);
  benchmark::RunSpecifiedBenchmarks();
  // Read after the benchmarks, so the counts printed below belong to the last frame drawn, not to
  // an average.
  const RenderStats& s = scene.renderer->lastStats();
  // With 300 sorted times this is index 150, the upper of the two middle values.
  std::printf("render_play_frame_median_1280x720: %.3f ms\n", ms[ms.size() / 2]);
  // Index 300 * 95 / 100 = 285, which leaves 14 times after it in the sorted list.
  std::printf("render_play_frame_p95_1280x720: %.3f ms\n", ms[ms.size() * 95 / 100]);
  std::printf("render_play_frame_cpu_all_threads: %.3f ms\n", cpuPerFrame);
  std::printf("render_ui_draw_calls: %d calls\n", s.uiDrawCalls);
  std::printf("render_scene_draw_calls: %d calls\n", s.sceneDrawCalls);
  std::printf("render_particles: %d particles\n", s.particles);
  benchmark::Shutdown();
  return 0;
}
