// The front door at 720x1280, drawn offscreen (llvmpipe here): the start-up scene to the
// first drawn frame of "main"; the main menu's frames (the 152-item list) while the list
// swipes across 20 songs, one every 0.1 s; how soon the preview of a newly centred song is
// heard (its first non-zero sample in the mixer's output); and, after the start's 4-second
// wait, how long until the first frame of the play scene is drawn. Every frame is a whole
// world frame: updates, UI and drawing, finished on the GPU as a window's swap would be (a
// software GL otherwise defers the drawing of several frames into one later frame).
//
// A phone has two cores: the swipe is measured again with the software rasteriser limited to
// two threads. Its thread count is read when the GL context is made, so the benchmark runs
// itself again for that (with "--two-threads": the swipe only) and prints the child's median.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "data/LevelData.h"
#include "economy/TiliData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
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
// CPU time of the calling (main) thread, in milliseconds: what a frame costs the game's own
// thread, whatever else the machine is running.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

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
  // One frame of 1/60 s, drawn to the end; its wall time in milliseconds (and in `cpuMs`,
  // the main thread's CPU time in it).
  double Step(double* cpuMs = nullptr) {
    clock->Advance(1.0 / 60.0);
    const double c0 = ThreadCpuMs();
    const auto t0 = Steady::now();
    world->Frame();
    renderer->Finish();
    const double ms = Ms(Steady::now() - t0);
    if (cpuMs) *cpuMs = ThreadCpuMs() - c0;
    return ms;
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Runs this benchmark again with LP_NUM_THREADS=2 and "--two-threads"; its swipe median in
// milliseconds, or a negative value when it could not be run.
double TwoThreadMedian() {
  char exe[4096] = {};
  const ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (len <= 0) return -1;
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv("LP_NUM_THREADS", "2", 1);
    execl(exe, exe, "--two-threads", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string key = "swipe_median_ms: ";
  const size_t at = out.find(key);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) return -1;
  return std::atof(out.c_str() + at + key.size());
}

}  // namespace

int main(int argc, char** argv) {
  bool twoThreads = false;
  for (int i = 1; i < argc; ++i) twoThreads = twoThreads || std::strcmp(argv[i], "--two-threads") == 0;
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
  std::vector<double> frames, cpu;
  const int drawnBefore = g.world->GetService<UISystem>()->drawnWidgetCount();
  auto step = [&] {
    double c = 0;
    frames.push_back(g.Step(&c));
    cpu.push_back(c);
  };
  for (int song = 0; song < 20; ++song) {
    Input::System().Push(InputEvent::KeyDown(KeyCode::RightArrow));
    step();
    Input::System().Push(InputEvent::KeyUp(KeyCode::RightArrow));
    for (int f = 0; f < 5; ++f) step();
  }
  for (int f = 0; f < 60; ++f) step();
  const int drawnAfter = g.world->GetService<UISystem>()->drawnWidgetCount();
  if (twoThreads) {
    std::printf("swipe_median_ms: %.3f\n", Median(frames));
    return 0;
  }
  const double worst = *std::max_element(frames.begin(), frames.end());
  const size_t worstAt = size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());

  // The preview of a newly centred song, with frames paced at 60 Hz in real time: from the
  // end of the frame that makes it current to the end of the frame whose audio holds its
  // first non-zero sample (the mixer renders at the start of each frame).
  NullAudioDevice* device = AudioSystem::Get().nullDevice();
  std::vector<double> previews;
  for (int n = 0; n < 5 && device; ++n) {
    const int before = LevelData::GetNowMusicID();
    Input::System().Push(InputEvent::KeyDown(KeyCode::RightArrow));
    auto next = Steady::now();
    Steady::time_point centred{};
    for (int f = 0; f < 240; ++f) {
      next += std::chrono::microseconds(16667);
      std::this_thread::sleep_until(next);
      if (centred != Steady::time_point{}) {
        device->SetCapture(true);
        device->ClearCaptured();
      }
      g.Step();
      if (f == 0) Input::System().Push(InputEvent::KeyUp(KeyCode::RightArrow));
      if (centred == Steady::time_point{}) {
        if (LevelData::GetNowMusicID() != before) centred = Steady::now();
        continue;
      }
      const std::vector<float>& heard = device->captured();
      if (std::any_of(heard.begin(), heard.end(), [](float s) { return s != 0.0f; })) {
        previews.push_back(Ms(Steady::now() - centred));
        break;
      }
    }
    device->SetCapture(false);
    device->ClearCaptured();
    for (int f = 0; f < 60; ++f) g.Step();
  }

  // Start the centred song (an open one): the 4-second wait, then the play scene.
  LevelData::SetNowMusicID(3);
  g.world->LoadSceneNow("main");
  for (int i = 0; i < 120; ++i) g.Step();
  GameObject* startGo = GameObject::Find("UI Root/StartPanel");
  // With no time server here the energy reads empty: the player holds an unlimited-energy hour.
  TiliData::Instance()->TiliWuxian(60);
  startGo->GetComponent<StartGameButtons>()->StartGame();
  if (!StartGameButtons::isIntoGame())
    std::printf("(the start did not begin: energy %d)\n", TiliData::Instance()->GetEnergyCount());
  const double askedAt = g.clock->Now();
  // Up to the last frame before the one in which the wait ends.
  while (g.clock->Now() - askedAt + 1.0 / 60 < 4.0 - 1.0 / 240 && g.world->activeSceneName() == "main") g.Step();
  const bool waited = g.world->activeSceneName() == "main";
  const auto loading = Steady::now();
  for (int i = 0; i < 120 && g.world->activeSceneName() != "Game"; ++i) g.Step();
  g.Step();  // the first frame of the play drawn
  const double playMs = Ms(Steady::now() - loading);

  std::printf("front_door.enter_main_ms: %.1f ms\n", enterMs);
  std::printf("front_door.menu_frame_median_ms: %.2f ms\n", Median(frames));
  std::printf("front_door.menu_frame_worst_ms: %.2f ms\n", worst);
  std::printf("front_door.menu_frame_main_thread_cpu_median_ms: %.2f ms\n", Median(cpu));
  std::printf("front_door.menu_frame_main_thread_cpu_worst_ms: %.2f ms\n", *std::max_element(cpu.begin(), cpu.end()));
  std::printf("front_door.preview_audible_median_ms: %.1f ms\n", Median(previews));
  std::printf("front_door.preview_audible_worst_ms: %.1f ms\n",
              previews.empty() ? -1.0 : *std::max_element(previews.begin(), previews.end()));
  if (waited) std::printf("front_door.main_to_play_frame_ms: %.1f ms\n", playMs);
  std::fflush(stdout);
  const double two = TwoThreadMedian();
  if (two >= 0)
    std::printf("front_door.menu_frame_median_2threads_ms: %.2f ms\n", two);
  else
    std::printf("(the swipe with two raster threads could not be measured)\n");
  std::printf("(worst menu frame: %zu; widgets drawn %d before the swipe, %d after)\n", worstAt, drawnBefore,
              drawnAfter);
  std::printf("(%zu menu frames, %zu previews, scene at the end '%s')\n", frames.size(), previews.size(),
              g.world->activeSceneName().c_str());
  return 0;
}
