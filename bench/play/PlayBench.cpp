// Whole-play figures: a headless play of a two-minute song with the bot and its real
// synthesised song (and, beside it, the same play over a silent clip: the simulation alone),
// the synthesis's CPU per second of audio and its largest share of one core in any second of a
// play in real time, the peak resident memory of the game playing that song headless and in a
// window (and, in the window, where that memory is), the time one play frame's update takes (no rendering), and how
// soon the play scene is ready after it is asked for (chart, objects, and the first seconds of synthesised music), and
// the longest frame of entering the play scene in a window.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/PlaySession.h"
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
    PlaySession::Use(*world, session);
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

// As the game's headless loop does: wait until the music is ready a little ahead of where it
// plays, so that the play is the same every run.
void WaitForMusic() {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController || !center->rhythmGameController->audioCom) return;
  const AudioSource* source = center->rhythmGameController->audioCom;
  const std::shared_ptr<AudioClip>& clip = source->clip();
  if (!clip) return;
  const int64_t at = source->timeSamples();
  const int64_t need = std::min<int64_t>(clip->frames() - at, clip->frequency() / 10);
  for (int waited = 0; clip->ReadyFrom(at) < need && waited < 10000; ++waited)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

// A play of `song` in real time (the clock stepped by the wall clock's 60 Hz), from a cold song
// cache, for 25 s: the lead-in, the start and the first verses. Prints the synthesis's largest
// CPU share of one core in any one-second window.
void ShareOfACore(int song) {
  AudioClips::Clear();
  SongLibrary::ClearCache();
  InstallSongClips();
  Play play(song, true);
  play.world->LoadSceneNow("Start");
  struct Sample {
    double wall, cpu;
  };
  std::vector<Sample> samples;
  const auto start = Steady::now();
  auto next = start;
  const double cpu0 = SongLibrary::SynthesisCpuSeconds();
  for (int n = 0; n < 60 * 25 && !play.ended; ++n) {
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    play.Step();
    samples.push_back(
        {std::chrono::duration<double>(Steady::now() - start).count(), SongLibrary::SynthesisCpuSeconds() - cpu0});
  }
  double worst = 0;
  for (size_t i = 0, j = 0; i < samples.size(); ++i) {
    while (j < samples.size() && samples[j].wall < samples[i].wall + 1.0) ++j;
    if (j >= samples.size()) break;
    worst = std::max(worst, (samples[j].cpu - samples[i].cpu) / (samples[j].wall - samples[i].wall));
  }
  // The window before the first sample: from asking for the play to one second later.
  for (const Sample& s : samples)
    if (s.wall >= 1.0) {
      worst = std::max(worst, s.cpu / s.wall);
      break;
    }
  std::printf("synthesis_worst_second_core_share: %.1f %%\n", worst * 100.0);
  std::printf("synthesis_realtime_25s_cpu: %.3f s\n", samples.empty() ? 0.0 : samples.back().cpu);
  AudioClips::Clear();
  SongLibrary::ClearCache();
}

// The game (its own executable) playing `song` with the bot, headless or in a window.
pid_t Spawn(int song, bool headless, const std::vector<std::string>& extra = {}) {
  namespace fs = std::filesystem;
  const std::string data =
      (fs::temp_directory_path() / ("sb_play_bench_" + std::to_string(::getpid()) + (headless ? "_h" : "_w"))).string();
  fs::remove_all(data);
  fs::create_directories(data);
  std::vector<std::string> args = {SB_APP_EXE,   "--song", std::to_string(song), "--diff",        "d2", "--autoplay",
                                   "--data-dir", data,     "--res-dir",          SB_BENCH_RES_DIR};
  if (headless) args.push_back("--headless");
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, SB_APP_EXE, &files, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&files);
  return pid;
}

// A "Name: N kB" field of a running process's /proc status in KB, 0 once it is gone.
long StatusKb(pid_t pid, const char* field) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!f) return 0;
  const std::string format = std::string(field) + ": %ld kB";
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, format.c_str(), &kb) == 1) break;
  std::fclose(f);
  return kb;
}

// The peak resident size of a running process in KB (its VmHWM). (The rusage of a spawned
// child is no use here: it starts from the spawning process's own peak.)
long PeakKb(pid_t pid) { return StatusKb(pid, "VmHWM"); }

// Where a process's resident memory is, from /proc/<pid>/smaps, in KB: each mapped file's
// pages, and the heap with every anonymous mapping (the game's allocations, the song's PCM and
// the GL driver's own allocations alike).
struct Residence {
  long total = 0, heap = 0;
  std::map<std::string, long> files;
};

Residence ReadResidence(pid_t pid) {
  Residence r;
  std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
  std::string line, path;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      // "start-end perms offset dev inode   path"
      std::istringstream fields(line);
      std::string range, perms, offset, dev, inode;
      fields >> range >> perms >> offset >> dev >> inode;
      path.clear();
      std::getline(fields >> std::ws, path);
      continue;
    }
    long kb = 0;
    if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) != 1) continue;
    r.total += kb;
    if (path.empty() || path[0] == '[')
      r.heap += kb;
    else
      r.files[path] += kb;
  }
  return r;
}

long ResidentKb(pid_t pid) { return StatusKb(pid, "VmRSS"); }

// Waits for the game to end (asking it to quit after `seconds`), watching its peak resident
// size; returns the last peak seen, in KB. `where` (if given) gets where the memory was at the
// highest resident size seen.
long Finish(pid_t pid, double seconds, Residence* where = nullptr) {
  if (pid <= 0) return 0;
  const auto deadline = Steady::now() + std::chrono::duration<double>(seconds);
  long peak = 0;
  int status = 0;
  bool asked = false;
  for (int i = 0;; ++i) {
    peak = std::max(peak, PeakKb(pid));
    if (where && i % 10 == 0) {
      const long now = ResidentKb(pid);
      if (now > where->total) {
        const Residence r = ReadResidence(pid);
        if (r.total > where->total) *where = r;
      }
    }
    if (waitpid(pid, &status, WNOHANG) == pid) return peak;
    if (!asked && Steady::now() > deadline) {
      ::kill(pid, SIGTERM);
      asked = true;
    }
    if (asked && Steady::now() > deadline + std::chrono::seconds(5)) {
      ::kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return peak;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void Headlines() {
  Log::SetEcho(false);
  Resources::SetRoot(SB_BENCH_RES_DIR);
  int song = 1;
  std::string clipName;
  {
    World probe(std::make_unique<SteppedClock>());
    CSV::GetInstance()->loadFile();
    song = TwoMinuteSong();
    clipName = CSV::GetInstance()->getString(song, 2);
  }
  const int64_t frames = SongLibrary::FrameCount(clipName);
  std::printf("play_song: %d (%.1f s, %s)\n", song, double(frames) / 48000.0, clipName.c_str());

  // The two-minute play headless, first over a silent clip (the simulation alone, as this
  // figure was first measured), then with the song synthesised as a player gets it.
  for (const bool real : {false, true}) {
    AudioClips::Clear();
    SongLibrary::ClearCache();
    if (real) {
      InstallSongClips();
    } else {
      std::vector<float> silence(size_t(frames) * 2, 0.0f);
      AudioClips::Register(clipName, AudioClip::Create(clipName, frames, 2, 48000, silence.data()));
    }
    Play play(song, true);
    play.world->LoadSceneNow("Start");
    std::vector<double> frameUs;
    const double cpu0 = CpuSeconds();
    const double synth0 = SongLibrary::SynthesisCpuSeconds();
    const int64_t synthFrames0 = SongLibrary::FramesSynthesised();
    int n = 0;
    for (; n < 60 * 400 && !play.ended; ++n) {
      const auto t0 = Steady::now();
      play.Step();
      frameUs.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
      if (real) WaitForMusic();
    }
    const double cpu = CpuSeconds() - cpu0;
    std::sort(frameUs.begin(), frameUs.end());
    GameCenter* center = GameCenter::instance();
    if (!real) {
      std::printf("play_headless_2min_silent_clip_cpu: %.3f s\n", cpu);
      continue;
    }
    const double synth = SongLibrary::SynthesisCpuSeconds() - synth0;
    const double audioSeconds = double(SongLibrary::FramesSynthesised() - synthFrames0) / 48000.0;
    std::printf("play_headless_2min_song_cpu: %.3f s\n", cpu);
    std::printf("play_headless_synthesis_cpu: %.3f s\n", synth);
    std::printf("synthesis_cpu_per_audio_second: %.2f ms\n", audioSeconds > 0 ? synth * 1000.0 / audioSeconds : 0.0);
    std::printf("play_headless_frames: %d frames\n", n);
    std::printf("play_frame_update_median: %.3f ms\n", frameUs[frameUs.size() / 2] / 1000.0);
    std::printf("play_frame_update_p99: %.3f ms\n", frameUs[frameUs.size() * 99 / 100] / 1000.0);
    if (center && center->rhythmGameController)
      std::printf("play_bot_percentage: %.2f %%\n", double(center->rhythmGameController->state().PerGradeNum));
  }
  AudioClips::Clear();
  SongLibrary::ClearCache();

  // The game itself playing the song, in a window (in parallel with the next measurement, as
  // both take the song's real time) and headless: peak resident memory.
  const double windowSeconds = double(frames) / 48000.0 + 8.0;
  pid_t windowed = Spawn(song, false);
  ShareOfACore(song == 20 ? 21 : 20);
  Residence headless, where;
  const long headlessKb = Finish(Spawn(song, true), 600.0, &headless);
  const long windowedKb = Finish(windowed, windowSeconds, &where);
  // Files the window maps and a headless game does not: the GL driver, its shader compiler
  // and their libraries, and the window system's.
  long driverFiles = 0, gameFiles = 0;
  for (const auto& [path, kb] : where.files) (headless.files.count(path) ? gameFiles : driverFiles) += kb;
  std::printf("peak_rss_headless_play: %.1f MB\n", double(headlessKb) / 1024.0);
  std::printf("peak_rss_windowed_play: %.1f MB\n", double(windowedKb) / 1024.0);
  // At the highest resident size seen (sampled, so a little under the peak).
  std::printf("peak_rss_windowed_driver_files: %.1f MB\n", double(driverFiles) / 1024.0);
  std::printf("peak_rss_windowed_game_files: %.1f MB\n", double(gameFiles) / 1024.0);
  std::printf("peak_rss_windowed_heap_and_anonymous: %.1f MB\n", double(where.heap) / 1024.0);
  // Of the heap and anonymous memory: the song, 16-bit stereo, whole by the end of the play.
  std::printf("song_pcm_size: %.1f MB\n", double(frames) * 4.0 / 1048576.0);

  // Entering the play scene in a window: the game started straight into a play, its first
  // four seconds (the scene load, the countdown, the first notes), each frame's work as the
  // game itself logs it. The figure is the worst frame of each run, the median over runs; the
  // main thread's CPU in that frame is printed beside it (the wall time also holds the wait
  // for the GL driver's threads, which a loaded machine stretches).
  {
    std::vector<double> wall, cpu;
    for (int round = 0; round < 5; ++round) {
      const std::string log = (std::filesystem::temp_directory_path() /
                               ("sb_entry_frames_" + std::to_string(::getpid()) + "_" + std::to_string(round)))
                                  .string();
      ::setenv("SB_FRAME_TIMES", log.c_str(), 1);
      Finish(Spawn(20 + round * 23, false, {"--frames", "240"}), 60.0);
      ::unsetenv("SB_FRAME_TIMES");
      std::ifstream in(log);
      int frame = 0;
      std::string scene;
      double w = 0, c = 0, worstW = 0, worstC = 0;
      std::string rest;
      while (in >> frame >> scene >> w >> c && std::getline(in, rest)) {
        worstW = std::max(worstW, w);
        worstC = std::max(worstC, c);
      }
      std::filesystem::remove(log);
      wall.push_back(worstW);
      cpu.push_back(worstC);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    std::printf("play_scene_entry_longest_frame: %.1f ms\n", wall[wall.size() / 2]);
    std::printf("play_scene_entry_longest_frame_cpu: %.1f ms\n", cpu[cpu.size() / 2]);
  }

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
        if (c && c->playingChart && c->audioCom && c->audioCom->clip() && c->audioCom->clip()->framesReady() >= 48000)
          break;
        if (!c || !c->playingChart)
          play.Step();
        else
          std::this_thread::sleep_for(std::chrono::microseconds(200));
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
