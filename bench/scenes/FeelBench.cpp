// The play scene with everything a player sees: the bending track, the camera rig, swords,
// hit effects, the music-reactive scenery and the HUD, played by the bot over each of the
// three sceneries. Prints, per scenery:
//  - the median (and 95th percentile) time of a whole frame drawn offscreen at 1280x720;
//  - the median time of a frame's update alone (no renderer);
// and, once, the hit sound's latency on the null device: from the frame that asks for a hit
// sound to the first non-zero sample of it in the rendered output, with whole device buffers
// (as a real device asks for them) and with their callbacks jittered by up to a buffer.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/PlaySession.h"
#include "content/SongLibrary.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UISystem.h"
#include "play/AudioManager.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"

namespace {

using Steady = std::chrono::steady_clock;

// The first song of the table on each scenery: city, arches, starfield.
constexpr int kSongs[3] = {1, 2, 3};
constexpr const char* kSceneryNames[3] = {"city", "arches", "starfield"};

struct Play {
  SteppedClock* clock = nullptr;
  std::unique_ptr<World> world;
  std::shared_ptr<Renderer> renderer;

  Play(int song, bool draw) {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    world->SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
    AudioSystem::Install(*world, AudioDeviceKind::Null);
    UISystem& ui = *UISystem::Install(*world);
    if (draw) {
      world->SetService<UIDrawList>(
          std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&ui.drawList())));
      RendererOptions o;
      o.mode = RenderMode::Offscreen;
      o.width = 1280;
      o.height = 720;
      renderer = Renderer::Install(*world, o);
      ui.SetScreenSize(1280, 720);
      Screen::SetSize(1280, 720);
    }
    auto session = std::make_shared<PlaySession>();
    session->autoplay = true;
    PlaySession::Use(*world, session);
    RegisterScenes();
    LevelData::SetNowMusicID(song);
    LevelData::SetNowLevelDiff("d2");
    LevelData::SetWJ(0);
    PlayerPrefs::SetInt("isFirstPlayed", 1);
    SetStartDestination("Game");
    world->Frame();
    world->LoadSceneNow("Start");
  }
  void Step() {
    clock->Advance(1.0 / 60.0);
    world->Frame();
    if (renderer) renderer->Finish();
  }
};

// Waits (up to a minute) until the whole song is synthesised, so that the synthesis threads
// do not share the machine with the frames measured.
void WaitForWholeSong() {
  for (int waited = 0; waited < 60000; ++waited) {
    GameCenter* center = GameCenter::instance();
    RhythmGameController* c = center ? center->rhythmGameController : nullptr;
    const AudioSource* s = c ? c->audioCom : nullptr;
    const std::shared_ptr<AudioClip> clip = s ? s->clip() : nullptr;
    if (clip && clip->framesReady() >= clip->frames()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
double Percentile95(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 95 / 100];
}

// What the drawn frames of a stretch asked of the renderer, per frame on average.
struct DrawLoad {
  double sceneDraws = 0, uiDraws = 0, particles = 0;
  std::vector<double> cpuMs;  // per frame: CPU time of every thread of the process (the rasteriser's too)
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Frame times (ms) of a busy stretch of the song's play: 20 s in, for 15 s.
std::vector<double> FrameTimes(int song, bool draw, DrawLoad* load = nullptr) {
  Play play(song, draw);
  play.Step();  // the start scene asks for the play
  play.Step();  // the play scene is built
  WaitForWholeSong();
  for (int i = 0; i < 60 * 20; ++i) play.Step();
  std::vector<double> ms;
  for (int i = 0; i < 60 * 15; ++i) {
    const auto t0 = Steady::now();
    const double cpu0 = load ? ProcessCpuMs() : 0;
    play.Step();
    ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    if (load && play.renderer) {
      load->cpuMs.push_back(ProcessCpuMs() - cpu0);
      const RenderStats& st = play.renderer->lastStats();
      load->sceneDraws += st.sceneDrawCalls / (60.0 * 15);
      load->uiDraws += st.uiDrawCalls / (60.0 * 15);
      load->particles += st.particles / (60.0 * 15);
    }
  }
  return ms;
}

struct Latency {
  std::vector<double> frames;  // one per measured hit, in output frames
  int bound = 0;               // one device buffer: a hit sound heard in the next buffer the device takes
};

// A bot play over a silent copy of the song, the null device rendering whole buffers (with
// their callbacks jittered by up to `jitter` seconds when it is non-zero) and keeping every
// frame. A hit counts when the output was silent when it was asked for, so that its first
// non-zero sample is its own.
Latency HitSoundLatency(int song, double jitter) {
  AudioClips::Clear();
  SongLibrary::ClearCache();
  std::string clipName;
  {
    World probe(std::make_unique<SteppedClock>());  // the table lives in a world
    CSV::GetInstance()->loadFile();
    clipName = CSV::GetInstance()->getString(song, 2);
  }
  const int64_t frames = SongLibrary::FrameCount(clipName);
  std::vector<float> silence(size_t(frames) * 2, 0.0f);
  AudioClips::Register(clipName, AudioClip::Create(clipName, frames, 2, 48000, silence.data()));
  Play play(song, false);
  NullAudioDevice* device = AudioSystem::Get().nullDevice();
  device->SetBufferBoundaries(true);
  if (jitter > 0) device->SetJitter(jitter, 7);
  device->SetCapture(true);
  const int rate = AudioSystem::Get().mixer().sampleRate();
  Latency out;
  out.bound = AudioSystem::Get().config().bufferFrames;
  struct Asked {
    double at;      // output frame of the asking frame's clock time
    size_t silent;  // output frame from which the output was silent when it was asked for
    bool clean;
  };
  std::vector<Asked> asked;
  int seen = 0;
  for (int n = 0; n < 60 * 60; ++n) {
    play.Step();
    GameObject* go = GameObject::Find("AudioManager");
    AudioManager* nad = go ? go->GetComponent<AudioManager>() : nullptr;
    if (!nad || nad->played() == seen) continue;
    seen = nad->played();
    const std::vector<float>& cap = device->captured();
    // Silent for the last buffer: the sound before has died away.
    bool clean = true;
    for (size_t i = cap.size() >= 512 ? cap.size() - 512 : 0; i < cap.size(); ++i) clean = clean && cap[i] == 0.0f;
    asked.push_back(
        {(play.clock->Now() - device->startTime()) * rate, cap.size() / 2 >= 256 ? cap.size() / 2 - 256 : 0, clean});
  }
  const std::vector<float>& cap = device->captured();
  for (const Asked& a : asked) {
    if (!a.clean) continue;
    size_t i = a.silent * 2;  // from where it was still silent, to catch any early start
    while (i < cap.size() && cap[i] == 0.0f && cap[i + 1] == 0.0f) i += 2;
    if (i >= cap.size()) continue;
    out.frames.push_back(double(i / 2) - a.at);
  }
  AudioClips::Clear();
  SongLibrary::ClearCache();
  return out;
}

}  // namespace

// Arguments: scenery names to run only those (all by default); "--draw-only" leaves out the
// update-only runs and the hit sound's latency (for quick looks at the drawing).
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  bool pick[3] = {false, false, false}, picked = false, drawOnly = false;
  for (int a = 1; a < argc; ++a) {
    const std::string arg = argv[a];
    if (arg == "--draw-only") drawOnly = true;
    for (int s = 0; s < 3; ++s)
      if (arg == kSceneryNames[s]) pick[s] = picked = true;
  }
  Log::SetEcho(false);
  Resources::SetRoot(SB_BENCH_RES_DIR);
  InstallSongClips();
  for (int s = 0; s < 3; ++s) {
    if (picked && !pick[s]) continue;
    DrawLoad load;
    const std::vector<double> drawn = FrameTimes(kSongs[s], true, &load);
    std::printf("feel_play_frame_median_1280x720_%s: %.3f ms\n", kSceneryNames[s], Median(drawn));
    std::printf("feel_play_frame_p95_1280x720_%s: %.3f ms\n", kSceneryNames[s], Percentile95(drawn));
    std::printf("feel_play_frame_cpu_median_1280x720_%s: %.3f ms\n", kSceneryNames[s], Median(load.cpuMs));
    std::printf("feel_scene_draw_calls_%s: %.1f draws\n", kSceneryNames[s], load.sceneDraws);
    std::printf("feel_ui_draw_calls_%s: %.1f draws\n", kSceneryNames[s], load.uiDraws);
    std::printf("feel_particles_%s: %.1f particles\n", kSceneryNames[s], load.particles);
    if (drawOnly) continue;
    const std::vector<double> updated = FrameTimes(kSongs[s], false);
    std::printf("feel_frame_update_median_%s: %.3f ms\n", kSceneryNames[s], Median(updated));
  }
  if (drawOnly) return 0;
  for (const double jitter : {0.0, 0.005}) {
    const Latency l = HitSoundLatency(kSongs[0], jitter);
    const char* kind = jitter > 0 ? "jittered" : "buffers";
    if (l.frames.empty()) {
      std::printf("hit_sound_latency_%s: FAILED (no hit sound heard)\n", kind);
      continue;
    }
    std::printf("hit_sound_latency_%s_median: %.0f frames\n", kind, Median(l.frames));
    std::printf("hit_sound_latency_%s_worst: %.0f frames\n", kind, *std::max_element(l.frames.begin(), l.frames.end()));
    std::printf("hit_sound_latency_%s_earliest: %.0f frames\n", kind,
                *std::min_element(l.frames.begin(), l.frames.end()));
    std::printf("hit_sound_latency_%s_hits: %zu hits\n", kind, l.frames.size());
    std::printf("hit_sound_latency_bound: %d frames\n", l.bound);
  }
  return 0;
}
