// The desktop game: parses the command line, builds the world with every service, and runs
// the frame loop (a window with the real clock, or headless on a fixed step).
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Options.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlInputAdapter.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIInputRouter.h"
#include "engine/ui/UISystem.h"
#include "play/GameCenter.h"
#include "play/PlayReport.h"
#include "play/PlaySession.h"
#include "play/RhythmGameController.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"

namespace {

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Resources: --res-dir, else $SB_RES_DIR, else the build tree's res/ beside app/.
std::string ResolveResDir(const Options& o) {
  if (!o.resDir.empty()) return o.resDir;
  if (const char* env = std::getenv("SB_RES_DIR")) return env;
  return (std::filesystem::path(ExecutableDir()).parent_path() / "res").string();
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// What a play needs from the app: the report, and when to stop a headless run.
struct PlayRun {
  std::vector<Judgement> judgements;
  bool ended = false;
  int endedFrame = -1;
};

void WriteReport(const Options& o, PlayRun& run) {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController) return;
  const RhythmGameController& c = *center->rhythmGameController;
  PlayReportInfo info;
  info.song = LevelData::GetNowMusicID();
  info.difficulty = LevelData::GetNowLevelDiff();
  info.endless = LevelData::IsWJ() == 1;
  info.chartResource = c.playingChart ? c.playingChart->name() : std::string();
  WritePlayReport(o.reportFile, BuildPlayReport(info, c, *center, run.judgements));
}

void PrintSummary(const PlayRun& run) {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController) return;
  const RhythmGameController& c = *center->rhythmGameController;
  std::printf("play: song %d %s, score %d, %.2f%% %s, perfect+ %d perfect %d great %d good %d miss %d, hp %d, %s\n",
              LevelData::GetNowMusicID(), LevelData::GetNowLevelDiff().c_str(), c.nowScore, double(c.PerGradeNum),
              c.gradeString.c_str(), center->SuperPerfectNum, center->perfectNum, center->greatNum, center->goodNum,
              center->missNum, c.hp, run.ended ? "ended" : "not ended");
}

// Headless plays step the clock as fast as they can; the song is synthesised beside them.
// Waiting here until the music is ready a little ahead of where it plays keeps the game clock
// and the music together, so a headless play is the same every run.
void WaitForMusic() {
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController || !center->rhythmGameController->audioCom) return;
  const AudioSource* source = center->rhythmGameController->audioCom;
  const std::shared_ptr<AudioClip>& clip = source->clip();
  if (!clip) return;
  const int64_t need = std::min<int64_t>(clip->frames(), int64_t(source->timeSamples()) + clip->frequency() / 10);
  for (int waited = 0; clip->framesReady() < need && waited < 10000; ++waited)
    std::this_thread::sleep_for(std::chrono::microseconds(500));
}

// Nobody is there to answer the out-of-health panel in a headless run: after two seconds of
// it the play ends as if the player had given up.
void GiveUpWhenOutOfHealth(World& world) {
  static int shownSince = -1;
  GameCenter* center = GameCenter::instance();
  if (!center || !center->rhythmGameController) return;
  GameObject* panel = center->rhythmGameController->gameOverUI;
  if (!panel || !panel->activeSelf() || center->GameState == 2) {
    shownSince = -1;
    return;
  }
  if (shownSince < 0) shownSince = world.time().frameCount;
  if (world.time().frameCount - shownSince > 120) center->MusicEnd();
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto parsed = ParseOptions(argc, argv, error);
  if (!parsed) {
    std::fprintf(stderr, "slashbeat: %s\n", error.c_str());
    return 2;
  }
  const Options o = *parsed;
  if (o.help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  Resources::SetRoot(ResolveResDir(o));
  // The terminal shows warnings and errors; the log file in the data directory keeps everything.
  Log::SetEchoLevel(LogLevel::Warning);

  std::vector<ScriptedPress> script;
  if (!o.inputScript.empty()) {
    std::string text;
    if (!ReadFile(o.inputScript, text)) {
      std::fprintf(stderr, "slashbeat: cannot read the input script %s\n", o.inputScript.c_str());
      return 2;
    }
    auto presses = ParseInputScript(text, error);
    if (!presses) {
      std::fprintf(stderr, "slashbeat: %s: %s\n", o.inputScript.c_str(), error.c_str());
      return 2;
    }
    script = std::move(*presses);
  }

  // A headless run steps its own clock; a window runs on the real one.
  const bool offscreen = o.headless && !o.screenshotFile.empty();
  SteppedClock* stepped = nullptr;
  std::unique_ptr<Clock> clock;
  if (o.headless) {
    auto s = std::make_unique<SteppedClock>();
    stepped = s.get();
    clock = std::move(s);
  } else {
    clock = std::make_unique<RealClock>();
  }
  World world(std::move(clock));

  PlatformConfig platform;
  platform.dataDir = o.dataDir;
  ParsePlatformKind(o.platform, platform.platform);
  platform.overrides = o.extra;
  GameSettings::Configure(platform);
  const std::string dataDir = InstallPlatform(world, platform);
  Log::SetFile(dataDir + "/slashbeat.log");
  Log::Info("slashbeat starting; data in " + dataDir + ", resources in " + Resources::Root());

  AudioConfig audio;
  audio.sampleRate = Settings::Current().GetInt(GameSettings::audio_sample_rate.key);
  audio.bufferFrames = Settings::Current().GetInt(GameSettings::audio_buffer_frames.key);
  if (audio.sampleRate <= 0) audio.sampleRate = 48000;
  if (audio.bufferFrames <= 0) audio.bufferFrames = 256;
  AudioSystem::Install(world, o.headless ? AudioDeviceKind::Null : AudioDeviceKind::Sdl, audio);

  UISystem* ui = UISystem::Install(world);
  PhysicsSystem::Install(world);
  // The renderer draws the list the UI builds each frame; it does not own it.
  world.SetService<UIDrawList>(std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&ui->drawList())));

  RendererOptions ro;
  ro.mode = o.headless ? (offscreen ? RenderMode::Offscreen : RenderMode::Headless) : RenderMode::Window;
  ro.width = o.width;
  ro.height = o.height;
  ro.fullscreen = o.fullscreen;
  ro.title = GameSettings::kWindowTitle;
  ro.screenshotFile = o.screenshotFile;
  ro.screenshotFrame = o.screenshotFrame;
  std::shared_ptr<Renderer> renderer = Renderer::Install(world, ro);
  const int surfaceW = renderer->hasContext() ? renderer->width() : o.width;
  const int surfaceH = renderer->hasContext() ? renderer->height() : o.height;
  ui->SetScreenSize(surfaceW, surfaceH);
  Screen::SetSize(surfaceW, surfaceH);

  RegisterScenes();
  InstallSongClips();
  PlayRun run;
  auto session = std::make_shared<PlaySession>();
  session->autoplay = o.autoplay;
  session->useScript = !o.inputScript.empty();
  session->script = script;
  session->judgements = &run.judgements;
  session->onPlayEnded = [&run, &world] {
    if (run.ended) return;
    run.ended = true;
    run.endedFrame = world.time().frameCount;
  };
  world.SetService(session);

  if (o.song > 0) {
    // Choosing a song on the command line skips the tutorial.
    LevelData::SetNowMusicID(o.song);
    LevelData::SetNowLevelDiff(o.diff);
    LevelData::SetWJ(o.endless ? 1 : 0);
    PrefKeys::isFirstPlayed.Set(1);
  }
  SetStartDestination(o.song > 0 ? "Game" : "main");
  world.LoadSceneNow("Start");

  int frames = 0;
  if (o.headless) {
    // Ends after --frames, or (for a play) a moment after the play has ended.
    while (!world.quitRequested()) {
      if (o.frames >= 0 && frames >= o.frames) break;
      if (o.frames < 0 && run.ended && world.time().frameCount > run.endedFrame + 5) break;
      // A screenshot run without a report is done once its picture is taken.
      if (!o.screenshotFile.empty() && o.reportFile.empty() && o.frames < 0 && frames > o.screenshotFrame + 1) break;
      WaitForMusic();
      GiveUpWhenOutOfHealth(world);
      stepped->Advance(o.fixedStep);
      world.Frame();
      ++frames;
    }
  } else {
    SdlInputAdapter adapter(&Input::System(), &Device::Current());
    std::map<SDL_FingerID, bool> uiFingers;
    auto last = std::chrono::steady_clock::now();
    while (!world.quitRequested()) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        const int w = renderer->hasContext() ? renderer->width() : o.width;
        const int h = renderer->hasContext() ? renderer->height() : o.height;
        adapter.Handle(e, w, h);
        if (e.type == SDL_QUIT) world.RequestQuit();
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
          const int nw = renderer->width(), nh = renderer->height();
          ui->SetScreenSize(nw, nh);
          Screen::SetSize(nw, nh);
        }
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID)
          ui->input().Pointer(0, PointerPhase::Began, {float(e.button.x), float(h - e.button.y)});
        if (e.type == SDL_MOUSEMOTION && e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK))
          ui->input().Pointer(0, PointerPhase::Moved, {float(e.motion.x), float(h - e.motion.y)});
        if (e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID)
          ui->input().Pointer(0, PointerPhase::Ended, {float(e.button.x), float(h - e.button.y)});
        if (e.type == SDL_TEXTINPUT) ui->input().Text(e.text.text);
      }
      if (Input::GetActionDown(GameSettings::fullscreen.action)) renderer->ToggleFullscreen();
      // The surface may change size without an event we see (a window manager, fullscreen).
      if (renderer->hasContext() && (renderer->width() != Screen::width() || renderer->height() != Screen::height())) {
        ui->SetScreenSize(renderer->width(), renderer->height());
        Screen::SetSize(renderer->width(), renderer->height());
      }
      world.Frame();
      ++frames;
      if (!o.screenshotFile.empty() && frames > o.screenshotFrame + 1) break;
      if (o.frames >= 0 && frames >= o.frames) break;
      // Without vsync the loop keeps to the target frame rate.
      const int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
      const auto next = last + std::chrono::microseconds(1000000 / fps);
      std::this_thread::sleep_until(next);
      last = std::max(next, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
    }
  }

  if (!o.reportFile.empty()) WriteReport(o, run);
  PrintSummary(run);
  std::printf("%s: %d frames, %.2f s of game time, scene '%s'\n", o.headless ? "headless" : "window", frames,
              Time::timeAsDouble(), world.activeSceneName().c_str());
  PlayerPrefs::Save();
  return 0;
}
