// The front door at 720x1280, drawn offscreen (llvmpipe here): the start-up scene to the
// first drawn frame of "main"; the main menu's frames (the 152-item list) while the list
// swipes across 20 songs, one every 0.1 s; how soon the preview of a newly centred song plays
// with music ready; and, after the start's 4-second wait, how long until the first frame of the
// play scene is drawn. Every frame is a whole world frame: updates, UI and drawing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/LevelData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "scenes/InputRoute.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"
#include "screens/StartGameButtons.h"

namespace {

using Steady = std::chrono::steady_clock;
double Ms(Steady::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Game {
  SteppedClock* clock = nullptr;
  std::unique_ptr<World> world;
  std::shared_ptr<Renderer> renderer;

  bool Build() {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    world->SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
    AudioSystem::Install(*world, AudioDeviceKind::Null);
    UISystem* ui = InstallInputRoute(*world);
    world->SetService<UIDrawList>(
        std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&ui->drawList())));
    RendererOptions o;
    o.mode = RenderMode::Offscreen;
    o.width = 720;
    o.height = 1280;
    renderer = Renderer::Install(*world, o);
    if (!renderer->hasContext()) return false;
    ui->SetScreenSize(720, 1280);
    RegisterScenes();
    InstallSongClips();
    return true;
  }
  // One frame of 1/60 s; its wall time in milliseconds.
  double Step() {
    clock->Advance(1.0 / 60.0);
    const auto t0 = Steady::now();
    world->Frame();
    return Ms(Steady::now() - t0);
  }
  void Key(KeyCode k) {
    Input::System().Push(InputEvent::KeyDown(k));
    Step();
    Input::System().Push(InputEvent::KeyUp(k));
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

AudioSource* Preview() {
  GameObject* top = GameObject::Find("UI Root/Top");
  return top ? top->GetComponent<AudioSource>() : nullptr;
}

}  // namespace

int main() {
  Resources::SetRoot(SB_BENCH_RES_DIR);
  Log::SetEcho(false);
  Game g;
  if (!g.Build()) {
    std::printf("no GL context: nothing measured\n");
    return 1;
  }
  // A returning player centred on song 3.
  PlayerPrefs::SetInt("isFirstPlayed", 1);
  LevelData::SetNowMusicID(3);
  SetStartDestination("main");

  const auto entering = Steady::now();
  g.world->LoadSceneNow("Start");
  for (int i = 0; i < 600 && g.world->activeSceneName() != "main"; ++i) g.Step();
  g.Step();  // the first frame of "main" drawn
  const double enterMs = Ms(Steady::now() - entering);

  for (int i = 0; i < 120; ++i) g.Step();  // settle on song 3

  // Swipe across 20 songs: one song every 0.1 s.
  std::vector<double> frames;
  for (int song = 0; song < 20; ++song) {
    g.Key(KeyCode::RightArrow);
    for (int f = 0; f < 5; ++f) frames.push_back(g.Step());
  }
  for (int f = 0; f < 60; ++f) frames.push_back(g.Step());
  const double worst = *std::max_element(frames.begin(), frames.end());
  const size_t worstAt = size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());

  // The preview of a newly centred song, with frames paced at 60 Hz in real time.
  std::vector<double> previews;
  for (int n = 0; n < 5; ++n) {
    const int before = LevelData::GetNowMusicID();
    const AudioClip* oldClip = Preview() && Preview()->clip() ? Preview()->clip().get() : nullptr;
    g.Key(KeyCode::RightArrow);
    auto next = Steady::now();
    Steady::time_point centred{};
    for (int f = 0; f < 240; ++f) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      g.Step();
      if (centred == Steady::time_point{} && LevelData::GetNowMusicID() != before) centred = Steady::now();
      AudioSource* p = Preview();
      // Audible: the new song's clip is on the preview source with music ready where it plays.
      if (centred != Steady::time_point{} && p && p->clip() && p->clip().get() != oldClip &&
          p->clip()->ReadyFrom(p->timeSamples()) > 0) {
        previews.push_back(Ms(Steady::now() - centred));
        break;
      }
    }
    for (int f = 0; f < 60; ++f) g.Step();
  }

  // Start the centred song (an open one): the 4-second wait, then the play scene.
  LevelData::SetNowMusicID(3);
  g.world->LoadSceneNow("main");
  for (int i = 0; i < 120; ++i) g.Step();
  GameObject* startGo = GameObject::Find("UI Root/StartPanel");
  startGo->GetComponent<StartGameButtons>()->StartGame();
  const double askedAt = g.clock->Now();
  while (g.clock->Now() - askedAt < 4.0 - 1.0 / 120 && g.world->activeSceneName() == "main") g.Step();
  const auto loading = Steady::now();
  for (int i = 0; i < 120 && g.world->activeSceneName() != "Game"; ++i) g.Step();
  g.Step();  // the first frame of the play drawn
  const double playMs = Ms(Steady::now() - loading);

  std::printf("front_door.enter_main_ms: %.1f ms\n", enterMs);
  std::printf("front_door.menu_frame_median_ms: %.2f ms\n", Median(frames));
  std::printf("front_door.menu_frame_worst_ms: %.2f ms\n", worst);
  std::printf("front_door.preview_audible_median_ms: %.1f ms\n", Median(previews));
  std::printf("front_door.preview_audible_worst_ms: %.1f ms\n",
              previews.empty() ? -1.0 : *std::max_element(previews.begin(), previews.end()));
  std::printf("front_door.main_to_play_frame_ms: %.1f ms\n", playMs);
  std::printf("(worst menu frame: %zu; preview source %s)\n", worstAt, Preview() ? "found" : "missing");
  std::printf("(%zu menu frames, %zu previews, scene at the end '%s')\n", frames.size(), previews.size(),
              g.world->activeSceneName().c_str());
  return 0;
}
