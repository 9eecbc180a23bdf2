// The desktop game: parses the command line, installs the world's services, and runs the
// frame loop (a window on the real clock, or headless on a fixed step). What a play needs
// from the app (the session, the report, the headless stand-ins) is app/HeadlessRun.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/BuiltinServer.h"
#include "app/FramePacer.h"
#include "app/FullscreenKeys.h"
#include "app/HeadlessRun.h"
#include "app/PlaySession.h"
#include "app/Options.h"
#include "app/StopSignals.h"
#include "app/UiScript.h"
#include "content/SongCatalog.h"
#include "content/SongLibrary.h"
#include "data/GameSettings.h"
#include "data/LevelData.h"
#include "data/PrefKeys.h"
#include "data/SaveStatus.h"
#include "data/SavedDataHooks.h"
#include "engine/audio/AudioRecorder.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlInputAdapter.h"
#include "engine/platform/Settings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UISystem.h"
#include "hosts/DesktopAdHost.h"
#include "hosts/DesktopAnalyticsHost.h"
#include "hosts/DesktopBillingHost.h"
#include "scenes/InputRoute.h"
#include "scenes/Scenes.h"
#include "scenes/SongClips.h"

namespace {

std::string ExecutableDir() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// Resources: --res-dir, else $SB_RES_DIR, else found from where the binary is: the build
// tree's res/ beside app/ (build/<tree>/app/slashbeat), or the installed data folder beside the
// binary's folder (/usr/games/slashbeat and /usr/share/games/slashbeat, also when a package is
// unpacked anywhere else). Nothing of the build tree is compiled in. Empty: none found.
std::string ResolveResDir(const Options& o) {
  if (!o.resDir.empty()) return o.resDir;
  if (const char* env = std::getenv("SB_RES_DIR"); env && *env) return env;
  const std::filesystem::path prefix = std::filesystem::path(ExecutableDir()).parent_path();
  for (const std::filesystem::path& dir :
       {prefix / "res", prefix / "share" / "games" / "slashbeat", prefix / "share" / "slashbeat"}) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / "music.txt", ec)) return dir.string();
  }
  return {};
}

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return !in.bad();
}

// The window and the UI follow the surface's size.
void FollowSurfaceSize(UISystem& ui, const Renderer& renderer) {
  if (!renderer.hasContext() || (renderer.width() == Screen::width() && renderer.height() == Screen::height())) return;
  ui.SetScreenSize(renderer.width(), renderer.height());
  Screen::SetSize(renderer.width(), renderer.height());
}

// Ends after --frames, once the asked-for plays have ended, after the screenshot, or on a
// stop signal. Each frame is one step of the frame-rate setting.
int RunHeadless(World& world, SteppedClock& clock, HeadlessRun& run, const Options& o, UiScript* uiScript) {
  const double step = 1.0 / FrameRateSetting(Settings::Current());
  int frames = 0;
  while (!world.quitRequested() && StopSignal() == 0) {
    if (o.frames >= 0 && frames >= o.frames) break;
    // A UI script decides when the run is over; otherwise the asked-for plays do.
    if (uiScript) {
      if (uiScript->Step(world) != UiScript::State::Running) break;
    } else if (o.frames < 0 && run.Finished()) {
      break;
    }
    // A screenshot run without a report is done once its picture is taken.
    if (!o.screenshotFile.empty() && o.reportFile.empty() && o.frames < 0 && frames > o.screenshotFrame + 1) break;
    run.BeforeFrame();
    clock.Advance(step);
    world.Frame();
    ++frames;
  }
  return frames;
}

// The display's refresh rate in Hz, or 0 when it is not known.
int RefreshRate(const Renderer& renderer) {
  SDL_DisplayMode mode;
  if (!renderer.window() || SDL_GetWindowDisplayMode(renderer.window(), &mode) != 0) return 0;
  return mode.refresh_rate;
}

// The window's loop: SDL's events go to the input system, which the frame applies. Ends when
// the game quits, after --frames or the screenshot, or on a stop signal.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

// CPU of every thread of the process (the GL driver rasterises on threads of its own).
double ProcessCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

int RunWindow(World& world, Renderer& renderer, UISystem& ui, const Options& o, UiScript* uiScript) {
  SdlInputAdapter adapter(&Input::System(), &Device::Current());
  // Every event SDL has, to the adapter, which stamps it now: called before each frame and
  // every millisecond or so while the pacer waits, so a press is stamped within about a
  // millisecond of when it came, not at the next frame.
  const auto takeEvents = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      adapter.Handle(e, renderer.hasContext() ? renderer.width() : o.width,
                     renderer.hasContext() ? renderer.height() : o.height);
      if (e.type == SDL_QUIT) world.RequestQuit();
    }
  };
  FramePacer::Hooks hooks;
  hooks.pump = takeEvents;
  // The pacer shows each frame: under vsync just before the display's refresh, so that the
  // events keep being taken while the frame waits for it.
  renderer.SetSwapDeferred(true);
  double swapMs = 0;  // the last frame's swap, for SB_FRAME_TIMES
  hooks.swap = [&renderer, &swapMs] {
    const auto t0 = std::chrono::steady_clock::now();
    renderer.SwapBuffers();
    swapMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  FramePacer pacer(FrameRateSetting(Settings::Current()), renderer.vsync(), RefreshRate(renderer), hooks);
  Log::Info(std::string("frame pacing: ") +
            (pacer.displayPaces() ? "by the display (vsync)" : std::to_string(pacer.targetFps()) + " fps"));
  // SB_FRAME_TIMES=<file>: one line per frame, "<frame> <scene> <ms of work> <ms of this
  // thread's CPU> <ms of the last frame's swap> <ms of the whole process's CPU since the last
  // line> <the system's monotonic clock in ns> <ms of the song synthesis's CPU since the last
  // line>" (the benchmarks read it; the wait for the next frame is not counted in the work).
  std::FILE* frameTimes = nullptr;
  if (const char* path = std::getenv("SB_FRAME_TIMES"); path && *path) frameTimes = std::fopen(path, "w");
  // SB_INPUT_STAMPS=<file>: one line per key press taken, its stamp and the moment the pump
  // took it, in nanoseconds of the system's monotonic clock (the desktop input benchmark
  // compares them with the injection).
  std::FILE* stamps = nullptr;
  int stampListener = 0;
  if (const char* path = std::getenv("SB_INPUT_STAMPS"); path && *path) stamps = std::fopen(path, "w");
  if (stamps) {
    const int64_t toMonotonic =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count() -
        Input::System().NowNs();
    stampListener = Input::System().AddListener([stamps, toMonotonic](const InputEvent& e) {
      if (e.type == InputEvent::Type::KeyDown)
        std::fprintf(stamps, "%lld %lld\n", static_cast<long long>(e.timeNs + toMonotonic),
                     static_cast<long long>(Input::System().NowNs() + toMonotonic));
    });
  }
  int frames = 0;
  double processCpu = ProcessCpuMs(), synthesisCpu = frameTimes ? SongLibrary::SynthesisCpuSeconds() * 1e3 : 0;
  while (!world.quitRequested() && StopSignal() == 0) {
    const auto workStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    takeEvents();
    if (uiScript && uiScript->Step(world) != UiScript::State::Running) break;
    // The surface may change size with or without an event (a window manager, fullscreen).
    FollowSurfaceSize(ui, renderer);
    world.Frame();
    ++frames;
    if (frameTimes) {
      const auto end = std::chrono::steady_clock::now();
      const double cpuNow = ProcessCpuMs(), synthesisNow = SongLibrary::SynthesisCpuSeconds() * 1e3;
      std::fprintf(frameTimes, "%d %s %.3f %.3f %.3f %.3f %lld %.3f\n", frames, world.activeSceneName().c_str(),
                   std::chrono::duration<double, std::milli>(end - workStart).count(), ThreadCpuMs() - cpuStart,
                   swapMs, cpuNow - processCpu,
                   static_cast<long long>(
                       std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count()),
                   synthesisNow - synthesisCpu);
      processCpu = cpuNow;
      synthesisCpu = synthesisNow;
    }
    if (FullscreenKeyPressed(Input::System())) renderer.ToggleFullscreen();
    if (!o.screenshotFile.empty() && frames > o.screenshotFrame + 1) break;
    if (o.frames >= 0 && frames >= o.frames) break;
    pacer.WaitForNextFrame();
  }
  if (frameTimes) std::fclose(frameTimes);
  if (stamps) {
    Input::System().RemoveListener(stampListener);
    std::fclose(stamps);
  }
  return frames;
}

// Whether what the run was asked to write was written; says why not on stderr.
bool OutputsWritten(const Options& o, const HeadlessRun& run, const Renderer& renderer) {
  bool ok = true;
  if (!o.reportFile.empty() && !run.WriteReport(o.reportFile)) {
    std::fprintf(stderr, "slashbeat: the report was not written to %s\n", o.reportFile.c_str());
    ok = false;
  }
  if (!o.screenshotFile.empty() && renderer.screenshotState() != ScreenshotState::Written) {
    std::fprintf(stderr, "slashbeat: the screenshot was not written to %s%s\n", o.screenshotFile.c_str(),
                 renderer.screenshotState() == ScreenshotState::Pending ? " (its frame was never drawn)" : "");
    ok = false;
  }
  return ok;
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
  if (!CheckOptionFiles(o, error)) {
    std::fprintf(stderr, "slashbeat: %s\n", error.c_str());
    return 2;
  }
  // Before SDL starts, which then leaves these signals to the game.
  InstallStopSignals(!o.headless);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  const std::string resDir = ResolveResDir(o);
  if (resDir.empty()) {
    std::fprintf(stderr,
                 "slashbeat: cannot find the game's resources (the song table music.txt) beside the binary %s; "
                 "give them with --res-dir DIR\n",
                 ExecutableDir().c_str());
    return 2;
  }
  Resources::SetRoot(resDir);
  // The terminal shows warnings and errors; the log file in the data directory keeps everything.
  Log::SetEchoLevel(LogLevel::Warning);

  HeadlessRunOptions runOptions;
  runOptions.headless = o.headless;
  runOptions.plays = o.plays;
  runOptions.autoplay = o.autoplay;
  // Somebody answers the pre-play offer: a player at the window or the UI driver.
  runOptions.startsNextPlay = o.headless && o.uiScript.empty();
  runOptions.offersWait = !o.autoplay && o.inputScript.empty() && (!o.headless || !o.uiScript.empty());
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
    runOptions.useScript = true;
    runOptions.script = std::move(*presses);
  }

  // A headless run steps its own clock; a window runs on the real one.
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
  StartBuiltinServerIfDefault(world, dataDir);
  SongLibrary::SetDiskCacheDirectory(dataDir + "/songs");
  SongLibrary::SetProblemLog([](const std::string& line) { Log::Error(line); });
  // The score server knows the player by the device's identifier.
  SavedDataHooks::Current().deviceUniqueIdentifier = [] { return Device::Current().deviceUniqueIdentifier(); };

  AudioConfig audio;
  audio.sampleRate = Settings::Current().GetInt(GameSettings::audio_sample_rate.key, 8000, 192000);
  audio.bufferFrames = Settings::Current().GetInt(GameSettings::audio_buffer_frames.key, 16, 16384);
  AudioSystem::Install(world, o.headless ? AudioDeviceKind::Null : AudioDeviceKind::Sdl, audio);
  std::unique_ptr<AudioRecorder> recorder;
  if (!o.recordAudio.empty()) {
    recorder = AudioRecorder::Open(o.recordAudio, error);
    if (!recorder) {
      std::fprintf(stderr, "slashbeat: --record-audio: %s\n", error.c_str());
      return 2;
    }
    AudioSystem::Record(world, recorder.get());
  }

  UISystem* ui = InstallInputRoute(world);
  // The renderer draws the list the UI builds each frame; it does not own it.
  world.SetService<UIDrawList>(
      std::shared_ptr<UIDrawList>(std::shared_ptr<void>(), const_cast<UIDrawList*>(&ui->drawList())));

  std::optional<UiScript> uiScript;
  if (!o.uiScript.empty()) {
    std::string text;
    if (!ReadFile(o.uiScript, text)) {
      std::fprintf(stderr, "slashbeat: cannot read the UI script %s\n", o.uiScript.c_str());
      return 2;
    }
    uiScript = UiScript::Parse(text, error);
    if (!uiScript) {
      std::fprintf(stderr, "slashbeat: %s: %s\n", o.uiScript.c_str(), error.c_str());
      return 2;
    }
  }
  // Headless runs that take pictures draw offscreen.
  const bool offscreen = o.headless && (!o.screenshotFile.empty() || uiScript);
  RendererOptions ro;
  ro.mode = o.headless ? (offscreen ? RenderMode::Offscreen : RenderMode::Headless) : RenderMode::Window;
  ro.width = o.width;
  ro.height = o.height;
  ro.fullscreen = o.fullscreen;
  // SB_VSYNC=0: no vsync (the frame pacer keeps to the frame rate setting).
  if (const char* v = std::getenv("SB_VSYNC"); v && std::string(v) == "0") ro.vsync = false;
  ro.title = GameSettings::kWindowTitle;
  ro.screenshotFile = o.screenshotFile;
  ro.screenshotFrame = o.screenshotFrame;
  std::shared_ptr<Renderer> renderer = Renderer::Install(world, ro);
  // A headless UI script draws only the frames its shots take (a dump reads the scene, not
  // pixels): drawing every frame on the software rasteriser costs some 60 times the play.
  if (o.headless && uiScript && !o.drawEveryFrame) renderer->SetDrawEveryFrame(false);
  const int surfaceW = renderer->hasContext() ? renderer->width() : o.width;
  const int surfaceH = renderer->hasContext() ? renderer->height() : o.height;
  ui->SetScreenSize(surfaceW, surfaceH);
  Screen::SetSize(surfaceW, surfaceH);

  // The desktop's ad network answers the game's ad slot as the phone's host class would.
  DesktopAdHost::Install(world, DesktopAdHostConfig::FromSettings(Settings::Current(), o.headless));
  // So do the desktop's billing and analytics services the purchase and analytics fronts.
  const bool nobodyDrives = o.headless && o.uiScript.empty();
  DesktopBillingHost::Install(world,
                              DesktopBillingHostConfig::FromSettings(Settings::Current(), nobodyDrives, dataDir));
  DesktopAnalyticsHost::Install(world, dataDir);
  // Runs somebody drives ask for the consent; a play asked for on the command line passes.
  SetConsentAsked(!nobodyDrives && o.song <= 0);
  RegisterScenes();
  InstallSongClips();
  // Built now rather than by the first frame that needs them (a scene entry would stall).
  SongCatalog::Get();
  // Their textures too: the first frame of a scene would upload them otherwise.
  renderer->Upload(*UIAtlas::Default()->texture());
  if (std::shared_ptr<UIFont> font = UIFont::Default()) renderer->Upload(*font->texture());
  HeadlessRun run(world, std::move(runOptions));
  // A headless run without a UI script has nobody to press the result chain's continue buttons.
  run.session()->panelsWait = !o.headless || uiScript.has_value();
  if (o.song > 0) {
    // Choosing a song on the command line skips the tutorial.
    LevelData::SetNowMusicID(o.song);
    LevelData::SetNowLevelDiff(o.diff);
    LevelData::SetWJ(o.endless ? 1 : 0);
    PrefKeys::isFirstPlayed.Set(1);
  }
  SetStartDestination(o.song > 0 ? "Game" : "main");
  world.LoadSceneNow("Start");

  const int frames = o.headless ? RunHeadless(world, *stepped, run, o, uiScript ? &*uiScript : nullptr)
                                : RunWindow(world, *renderer, *ui, o, uiScript ? &*uiScript : nullptr);

  // A stopped run ends like a finished one: the store saved, the report and summary written.
  const std::string unsaved = SaveStatus::SaveBeforeClosing();
  if (!unsaved.empty()) std::fprintf(stderr, "slashbeat: %s\n", unsaved.c_str());
  bool recorded = true;
  if (recorder) {
    AudioSystem::Record(world, nullptr);
    recorded = recorder->Close();
    if (!recorded) std::fprintf(stderr, "slashbeat: could not write the recording %s\n", o.recordAudio.c_str());
  }
  const bool written = OutputsWritten(o, run, *renderer) && recorded;
  for (const std::string& line : run.SummaryLines()) std::printf("%s\n", line.c_str());
  std::printf("%s: %d frames, %.2f s of game time, scene '%s'\n", o.headless ? "headless" : "window", frames,
              Time::timeAsDouble(), world.activeSceneName().c_str());
  if (uiScript && uiScript->state() == UiScript::State::Failed) {
    std::fprintf(stderr, "slashbeat: %s: %s\n", o.uiScript.c_str(), uiScript->error().c_str());
    return 1;
  }
  if (const int signal = StopSignal()) {
    std::printf("stopped by signal %d\n", signal);
    return StoppedExitStatus(signal);
  }
  if (uiScript && uiScript->state() == UiScript::State::Running) {
    std::fprintf(stderr, "slashbeat: %s: stopped before its end\n", o.uiScript.c_str());
    return 1;
  }
  if (!unsaved.empty()) return 3;
  return written ? 0 : 1;
}
