// What a player pays for a frame, beside the floor: the game in a real X window (a virtual
// display, Xvfb; vsync off, paced at 60 frames a second), its menu and a play, at 540x960 and
// 1280x720, with every raster thread of the GL driver and with two (a phone's two cores);
// beside each the floor, a clear-and-swap program of our own (sb_frame_floor) in the same
// window size, run just before it. A frame's cost is the CPU of the whole process (every
// thread: the driver rasterises and presents on threads of its own) from one frame to the
// next, so the swap and the raster work are in it; the wall time of the frame's work and its
// swap is printed beside it (on a loaded machine it stretches with the load, the CPU much
// less). Also: process start to the first menu frame and to a play's first frame (the floor's
// start to its first frame beside them), and the peak resident memory of a whole play in the
// window beside the floor's. Skips, saying why, without Xvfb.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  if (FILE* f = std::fopen(log.c_str(), "w")) {
    dup2(fileno(f), 1);
    dup2(fileno(f), 2);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(argv[0], argv.data());
  _exit(127);
}

long StatusKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  const std::string key = std::string(field) + ":";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  return 0;
}

// Waits for `pid` to end (SIGTERM after `seconds` or once `over` says so, SIGKILL 5 s
// later); its peak resident KB.
long Wait(pid_t pid, double seconds, const std::function<bool()>& over) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long peak = 0;
  bool asked = false;
  for (int i = 0;; ++i) {
    peak = std::max(peak, StatusKb(pid, "VmHWM"));
    if (waitpid(pid, nullptr, WNOHANG) == pid) return peak;
    const auto now = std::chrono::steady_clock::now();
    if (!asked && over && i % 50 == 0 && over()) deadline = now;
    if (!asked && now >= deadline) {
      kill(pid, SIGTERM);
      asked = true;
    }
    if (asked && now > deadline + std::chrono::seconds(5)) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return peak;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

struct Frame {
  std::string scene;
  double work = 0, swap = 0, cpu = 0, synthesis = 0;
  int64_t ns = 0;
};

std::vector<Frame> ReadFrames(const std::string& path) {
  std::vector<Frame> frames;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    int n = 0;
    double threadCpu = 0;
    Frame fr;
    long long ns = 0;
    if (f >> n >> fr.scene >> fr.work >> threadCpu >> fr.swap >> fr.cpu >> ns >> fr.synthesis) {
      fr.ns = ns;
      frames.push_back(fr);
    }
  }
  return frames;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Run {
  bool ok = false;
  double cpu = 0;         // median process CPU per frame, ms
  double drawCpu = 0;     // the same without the song synthesis's (which runs ahead of the play)
  double workSwap = 0;    // median wall of a frame's work and its swap, ms
  double startMs = 0;     // process start to the first frame of the scene, ms
  long peakKb = 0;
  int frames = 0;
};

// The frames of scene `scene` after its first `skip`, from a run of `args`.
Run Measure(const std::vector<std::string>& args, std::vector<std::string> env, const std::string& scene, int skip,
            double seconds, const fs::path& dir, const std::string& tag, bool untilSceneEnds = false) {
  const std::string log = (dir / (tag + ".frames")).string();
  fs::remove(log);
  env.push_back("SB_FRAME_TIMES=" + log);
  const int64_t start = MonotonicNs();
  Run r;
  // A run that goes on past the scene (a play to its results) is stopped once it has left it.
  const auto left = [&] {
    bool in = false;
    for (const Frame& f : ReadFrames(log)) {
      if (f.scene == scene) in = true;
      else if (in) return true;
    }
    return false;
  };
  r.peakKb = Wait(Spawn(args, env, (dir / (tag + ".log")).string()), seconds,
                  untilSceneEnds ? std::function<bool()>(left) : std::function<bool()>());
  const std::vector<Frame> frames = ReadFrames(log);
  std::vector<double> cpu, drawCpu, workSwap;
  int seen = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].scene != scene) continue;
    if (seen++ == 0) r.startMs = double(frames[i].ns - start) * 1e-6;
    if (seen <= skip || i + 1 >= frames.size() || frames[i + 1].scene != scene) continue;
    // The next line holds this frame's swap and the process's CPU up to the next frame's end;
    // the CPU of one frame is the one between this line and the next.
    cpu.push_back(frames[i + 1].cpu);
    drawCpu.push_back(frames[i + 1].cpu - frames[i + 1].synthesis);
    workSwap.push_back(frames[i].work + frames[i + 1].swap);
  }
  r.frames = int(cpu.size());
  r.ok = r.frames > 0;
  r.cpu = Median(cpu);
  r.drawCpu = Median(drawCpu);
  r.workSwap = Median(workSwap);
  return r;
}

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

void RunAll() {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!HaveXvfb()) {
    std::printf("frames: skipped (Xvfb is not installed)\n");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("sb-frame-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string display = ":" + std::to_string(700 + getpid() % 200);
  const pid_t xvfb = Spawn({"/usr/bin/Xvfb", display, "-screen", "0", "1400x1400x24", "-nolisten", "tcp"}, {},
                           (dir / "xvfb.log").string());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const std::vector<std::string> base = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                         "SB_VSYNC=0"};
  const auto gameArgs = [&](const std::string& size, const std::string& data, std::vector<std::string> extra) {
    std::vector<std::string> a = {SB_APP_EXE, "--size", size, "--data-dir", (dir / data).string(), "--res-dir",
                                  SB_BENCH_RES_DIR};
    a.insert(a.end(), extra.begin(), extra.end());
    return a;
  };
  // A whole play in the window (the two-minute song 20 to its end) against the floor's peak.
  // Its data folder (a player who has played: the menu, not the first entry's tutorial) is
  // where the menu runs below start from.
  {
    const std::vector<std::string> env = base;
    const Run floor = Measure({SB_FLOOR_EXE, "--size", "540x960", "--frames", "300"}, env, "floor", 0, 60, dir, "floor_mem");
    fs::remove_all(dir / "data-whole");
    const Run play = Measure(gameArgs("540x960", "data-whole", {"--song", "20", "--diff", "d2", "--autoplay"}), env,
                             "Game", 0, 300, dir, "play_whole", true);
    std::printf("peak_rss_floor_window: %.1f MB\n", double(floor.peakKb) / 1024.0);
    std::printf("peak_rss_windowed_play_xvfb: %.1f MB\n", double(play.peakKb) / 1024.0);
    std::printf("peak_rss_windowed_play_above_floor: %.1f MB\n", double(play.peakKb - floor.peakKb) / 1024.0);
  }
  for (const std::string size : {"540x960", "1280x720"}) {
    for (const bool two : {false, true}) {
      std::vector<std::string> env = base;
      if (two) env.push_back("LP_NUM_THREADS=2");
      const std::string tag = size + (two ? "_2threads" : "_all_threads");
      const Run floor = Measure({SB_FLOOR_EXE, "--size", size, "--frames", "330"}, env, "floor", 30, 60, dir,
                                "floor_" + tag);
      fs::remove_all(dir / "data-menu");
      fs::copy(dir / "data-whole", dir / "data-menu", fs::copy_options::recursive);
      const Run menu = Measure(gameArgs(size, "data-menu", {"--frames", "420"}), env, "main", 60, 90, dir, "menu_" + tag);
      fs::remove_all(dir / "data-play");
      const Run play = Measure(gameArgs(size, "data-play", {"--song", "20", "--diff", "d2", "--autoplay", "--frames", "720"}),
                               env, "Game", 120, 120, dir, "play_" + tag);
      if (!floor.ok || !menu.ok || !play.ok) {
        std::printf("frames_%s: skipped (a run drew no frames: floor %d, menu %d, play %d; logs in %s)\n", tag.c_str(),
                    floor.frames, menu.frames, play.frames, dir.c_str());
        continue;
      }
      std::printf("frame_floor_cpu_%s: %.3f ms\n", tag.c_str(), floor.cpu);
      std::printf("frame_menu_cpu_%s: %.3f ms\n", tag.c_str(), menu.cpu);
      std::printf("frame_menu_cpu_ratio_to_floor_%s: %.2f x\n", tag.c_str(), menu.cpu / floor.cpu);
      std::printf("frame_play_cpu_%s: %.3f ms\n", tag.c_str(), play.cpu);
      std::printf("frame_play_cpu_ratio_to_floor_%s: %.2f x\n", tag.c_str(), play.cpu / floor.cpu);
      std::printf("frame_play_cpu_without_synthesis_%s: %.3f ms\n", tag.c_str(), play.drawCpu);
      std::printf("frame_play_cpu_without_synthesis_ratio_to_floor_%s: %.2f x\n", tag.c_str(),
                  play.drawCpu / floor.cpu);
      std::printf("frame_floor_work_and_swap_%s: %.3f ms\n", tag.c_str(), floor.workSwap);
      std::printf("frame_menu_work_and_swap_%s: %.3f ms\n", tag.c_str(), menu.workSwap);
      std::printf("frame_play_work_and_swap_%s: %.3f ms\n", tag.c_str(), play.workSwap);
      std::printf("frame_play_work_and_swap_ratio_to_floor_%s: %.2f x\n", tag.c_str(), play.workSwap / floor.workSwap);
      if (size == "540x960") {
        std::printf("start_to_first_frame_floor_%s: %.1f ms\n", tag.c_str(), floor.startMs);
        std::printf("start_to_first_menu_frame_%s: %.1f ms\n", tag.c_str(), menu.startMs);
        std::printf("start_to_first_play_frame_%s: %.1f ms\n", tag.c_str(), play.startMs);
      }
    }
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  if (!std::getenv("SB_FRAME_BENCH_KEEP")) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

void BM_Frames(benchmark::State& state) {
  for (auto _ : state) RunAll();
}
BENCHMARK(BM_Frames)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
