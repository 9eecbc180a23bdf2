// Whole-play figures: a headless play of a two-minute song with the bot, the time one play
// frame's update takes (no rendering), and how soon the play scene is ready after it is asked
// for (chart, objects, and the first seconds of synthesised music).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "content/SongLibrary.h"
#include "data/CSV.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/rhythm/NoteChart.h"
#include "engine/ui/UISystem.h"
#include "play/GameCenter.h"
#include "play/PlaySession.h"
#include "play/RhythmGameController.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"

namespace {

using Steady = std::chrono::steady_clock;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Play {
  SteppedClock* clock = nullptr;
  std::unique_ptr<World> world;
  bool ended = false;

  explicit Play(int song, bool autoplay) {
    auto c = std::make_unique<SteppedClock>();
    clock = c.get();
    world = std::make_unique<World>(std::move(c));
    world->SetService<PreferenceStore>(std::make_shared<MemoryPreferenceStore>());
    AudioSystem::Install(*world, AudioDeviceKind::Null);
    UISystem::Install(*world);
    auto session = std::make_shared<PlaySession>();
    session->autoplay = autoplay;
    session->onPlayEnded = [this] { ended = true; };
    world->SetService(session);
    RegisterScenes();
    LevelData::SetNowMusicID(song);
    LevelData::SetNowLevelDiff("d2");
    LevelData::SetWJ(0);
    PrefKeys::isFirstPlayed.Set(1);
    SetStartDestination("Game");
    world->Frame();
  }
  void Step() {
    clock->Advance(1.0 / 60.0);
    world->Frame();
  }
};

// The song of the table whose length is nearest two minutes.
int TwoMinuteSong() {
  int best = 1;
  int64_t bestDiff = INT64_MAX;
  for (int song = 1; song <= 152; ++song) {
    const std::string name = CSV::GetInstance()->getString(song, 2);
    const int64_t diff = std::llabs(SongLibrary::FrameCount(name) - 120 * 48000);
    if (diff < bestDiff) {
      bestDiff = diff;
      best = song;
    }
  }
  return best;
}

void Headlines() {
  Log::SetEcho(false);
  Resources::SetRoot(SB_BENCH_RES_DIR);
  int song = 1;
  std::string clipName;
  {
    // Which song, and a silent clip of its length so the simulation is measured alone.
    World probe(std::make_unique<SteppedClock>());
    CSV::GetInstance()->loadFile();
    song = TwoMinuteSong();
    clipName = CSV::GetInstance()->getString(song, 2);
  }
  const int64_t frames = SongLibrary::FrameCount(clipName);
  {
    std::vector<float> silence(size_t(frames) * 2, 0.0f);
    AudioClips::Register(clipName, AudioClip::Create(clipName, frames, 2, 48000, silence.data()));
  }

  {
    Play play(song, true);
    play.world->LoadSceneNow("Start");
    std::vector<double> frameUs;
    const double cpu0 = CpuSeconds();
    int n = 0;
    for (; n < 60 * 400 && !play.ended; ++n) {
      const auto t0 = Steady::now();
      play.Step();
      frameUs.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
    }
    const double cpu = CpuSeconds() - cpu0;
    std::sort(frameUs.begin(), frameUs.end());
    GameCenter* center = GameCenter::instance();
    std::printf("play_song: %d (%.1f s, %s)\n", song, double(frames) / 48000.0, clipName.c_str());
    std::printf("play_headless_2min_song_cpu: %.3f s\n", cpu);
    std::printf("play_headless_frames: %d frames\n", n);
    std::printf("play_frame_update_median: %.3f ms\n", frameUs[frameUs.size() / 2] / 1000.0);
    std::printf("play_frame_update_p99: %.3f ms\n", frameUs[frameUs.size() * 99 / 100] / 1000.0);
    if (center && center->rhythmGameController)
      std::printf("play_bot_percentage: %.2f %%\n", double(center->rhythmGameController->PerGradeNum));
  }
  AudioClips::Clear();

  // Scene readiness with the real synthesised music, from a cold song cache.
  {
    InstallSongClips();
    std::vector<double> ms;
    for (int round = 0; round < 5; ++round) {
      SongLibrary::ClearCache();
      AudioClips::Clear();
      InstallSongClips();
      const int which = 20 + round * 17;
      Play play(which, false);
      play.world->LoadSceneNow("Start");
      const auto t0 = Steady::now();
      play.Step();  // the start scene asks for the play
      play.Step();  // the play scene is built
      RhythmGameController* c = nullptr;
      for (int i = 0; i < 200; ++i) {
        GameCenter* center = GameCenter::instance();
        c = center ? center->rhythmGameController : nullptr;
        if (c && c->playingChart && c->audioCom && c->audioCom->clip() &&
            c->audioCom->clip()->framesReady() >= 48000)
          break;
        if (!c || !c->playingChart) play.Step();
        else std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("play_scene_ready_median: %.1f ms\n", ms[ms.size() / 2]);
    std::printf("play_scene_ready_worst: %.1f ms\n", ms.back());
  }

  // A preview, as the song list plays it: the clip "Music/<name>" from its preview second, from
  // a cold cache, until its first 0.1 s can be heard.
  {
    std::vector<double> ms;
    for (int round = 0; round < 8; ++round) {
      SongLibrary::ClearCache();
      AudioClips::Clear();
      InstallSongClips();
      World w(std::make_unique<SteppedClock>());
      CSV::GetInstance()->loadFile();
      const std::string name = "Music/" + CSV::GetInstance()->getString(10 + round * 13, 2);
      const auto t0 = Steady::now();
      std::shared_ptr<AudioClip> clip = AudioClips::Get(name);
      const int64_t from = SongLibrary::PreviewStartFrame(name);
      while (clip && !clip->FramePairReady(from + 4800)) std::this_thread::sleep_for(std::chrono::microseconds(100));
      ms.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("preview_clip_audible_median: %.1f ms\n", ms[ms.size() / 2]);
    std::printf("preview_clip_audible_worst: %.1f ms\n", ms.back());
  }
}

}  // namespace

int main() {
  Log::SetEcho(false);
  Headlines();
  return 0;
}
