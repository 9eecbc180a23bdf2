// How close to the physical press the desktop game stamps a key: the game's window is opened
// under a virtual display (Xvfb), key presses are injected through X's XTest extension at
// random moments between frames, and each injection's moment is compared with the stamp the
// game gave the event (both on the system's monotonic clock; the game writes its stamps to
// SB_INPUT_STAMPS). Median and 99th percentile, with vsync off and on, beside the same figure
// for a bare X window of the benchmark's own (what the X server adds), and the game's p99 as
// a difference from the bare window's. Then all of it again with every core busy with a loop
// of its own (as a phone with work in the background: "_loaded"). Skips, saying why, when
// Xvfb or XTest is missing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifdef SB_HAVE_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

#ifdef SB_HAVE_XTEST
int64_t MonotonicNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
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

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The game's top-level window (the first mapped child of the root that has a name).
Window FindGameWindow(Display* d) {
  Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(d, root, &root, &parent, &children, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) {
      XWindowAttributes a;
      char* name = nullptr;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && XFetchName(d, children[i], &name)) {
        found = children[i];
        XFree(name);
      }
    }
    if (children) XFree(children);
  }
  return found;
}

struct Figures {
  bool ok = false;
  std::string why;
  std::vector<double> gapsMs;
};

// Injects `presses` presses of J through XTest at random moments 20-45 ms apart, each held
// 8 ms; returns the moment of each press's injection.
std::vector<int64_t> Inject(Display* d, int presses) {
  const KeyCode key = XKeysymToKeycode(d, XK_j);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> gapUs(20000, 45000);
  std::vector<int64_t> injected;
  for (int i = 0; i < presses; ++i) {
    std::this_thread::sleep_for(std::chrono::microseconds(gapUs(rng)));
    injected.push_back(MonotonicNs());
    XTestFakeKeyEvent(d, key, True, CurrentTime);
    XFlush(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
    XTestFakeKeyEvent(d, key, False, CurrentTime);
    XFlush(d);
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the last press's stamp, on a loaded machine
  return injected;
}

// Each stamp against its injection, sorted; fails when a press was lost.
bool Gaps(const std::vector<int64_t>& injected, const std::vector<int64_t>& stamps, Figures& f) {
  if (stamps.size() != injected.size()) {
    f.why = "the window took " + std::to_string(stamps.size()) + " of " + std::to_string(injected.size()) + " presses";
    return false;
  }
  for (size_t i = 0; i < stamps.size(); ++i) f.gapsMs.push_back(double(stamps[i] - injected[i]) * 1e-6);
  std::sort(f.gapsMs.begin(), f.gapsMs.end());
  f.ok = true;
  return true;
}

// The control: the same injections against a bare X window of this process whose own thread
// stamps each key press the moment its connection has it. What this shows is the X server's
// and the scheduler's share of the game's figure.
// With `busyDisplay`, the clear-and-swap floor (sb_frame_floor) draws a 540x960 window on the
// same display meanwhile: the X server then takes a frame's image 60 times a second, as it
// does while the game runs, and an injected press can wait behind one.
Figures MeasureBareWindow(const std::string& display, int presses, bool busyDisplay = false) {
  Figures f;
  pid_t floor = -1;
  if (busyDisplay) {
    floor = Spawn({SB_FLOOR_EXE, "--size", "540x960", "--frames", "100000"},
                  {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SB_VSYNC=0"}, "/dev/null");
    std::this_thread::sleep_for(std::chrono::seconds(2));
  }
  Display* wd = nullptr;
  Display* d = nullptr;
  for (int i = 0; i < 100 && !(wd && d); ++i) {
    if (!wd) wd = XOpenDisplay(display.c_str());
    if (!d) d = XOpenDisplay(display.c_str());
    if (!(wd && d)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!wd || !d) {
    f.why = "the display did not open";
    if (wd) XCloseDisplay(wd);
    if (d) XCloseDisplay(d);
    return f;
  }
  const Window w = XCreateSimpleWindow(wd, DefaultRootWindow(wd), 0, 0, 200, 200, 0, 0, 0);
  XSelectInput(wd, w, KeyPressMask | StructureNotifyMask);
  XMapWindow(wd, w);
  XEvent e;
  do XNextEvent(wd, &e);
  while (e.type != MapNotify);
  XSetInputFocus(wd, w, RevertToParent, CurrentTime);
  XSync(wd, False);
  std::vector<int64_t> stamps;
  std::atomic<bool> done{false};
  std::thread reader([&] {
    pollfd p{ConnectionNumber(wd), POLLIN, 0};
    while (!done) {
      while (XPending(wd)) {
        XEvent k;
        XNextEvent(wd, &k);
        if (k.type == KeyPress) stamps.push_back(MonotonicNs());
      }
      poll(&p, 1, 5);
    }
  });
  const std::vector<int64_t> injected = Inject(d, presses);
  done = true;
  reader.join();
  XDestroyWindow(wd, w);
  XCloseDisplay(wd);
  XCloseDisplay(d);
  if (floor > 0) Stop(floor);
  Gaps(injected, stamps, f);
  return f;
}

// One run of the game on display `display`: `presses` injected key presses.
// `pumpFigures` gets the same for the moment the game's pump took each press (the stamp of a
// system whose events carry no time of their own).
Figures Measure(const std::string& display, bool vsync, int presses, const std::filesystem::path& dir,
                Figures* pumpFigures) {
  Figures f;
  std::vector<int64_t> pumpStamps;
  std::vector<int64_t>* pumps = &pumpStamps;
  const std::string stampsFile = (dir / (vsync ? "stamps-vsync.txt" : "stamps.txt")).string();
  std::filesystem::remove(stampsFile);
  const pid_t game = Spawn({SB_APP_EXE, "--data-dir", (dir / "data").string(), "--res-dir", SB_BENCH_RES_DIR},
                           {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                            "SB_INPUT_STAMPS=" + stampsFile, std::string("SB_VSYNC=") + (vsync ? "1" : "0")},
                           (dir / (vsync ? "game-vsync.log" : "game.log")).string());
  Display* d = XOpenDisplay(display.c_str());
  Window w = 0;
  for (int i = 0; d && i < 600 && !(w = FindGameWindow(d)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  if (!d || !w) {
    f.why = pumpFigures->why = "the game's window did not open";
    if (d) XCloseDisplay(d);
    Stop(game);
    return f;
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));  // past its first scene's loading
  XSetInputFocus(d, w, RevertToParent, CurrentTime);
  XSync(d, False);
  const std::vector<int64_t> injected = Inject(d, presses);
  XCloseDisplay(d);
  Stop(game);
  std::ifstream in(stampsFile);
  std::vector<int64_t> stamps;
  for (long long v, pumped; in >> v >> pumped;) {
    stamps.push_back(v);
    pumps->push_back(pumped);
  }
  Gaps(injected, stamps, f);
  Gaps(injected, *pumps, *pumpFigures);
  return f;
}

double Quantile(const std::vector<double>& sorted, double q) {
  return sorted[std::min(sorted.size() - 1, size_t(q * double(sorted.size() - 1) + 0.5))];
}

bool HaveXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }
#endif

void Run() {
#ifndef SB_HAVE_XTEST
  std::printf("desktop input: skipped (built without X11's XTest: install libxtst-dev)\n");
#else
  if (!HaveXvfb()) {
    std::printf("desktop input: skipped (Xvfb is not installed)\n");
    return;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("sb-desktop-input-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "data");
  const std::string display = ":" + std::to_string(150 + getpid() % 500);
  const pid_t xvfb = Spawn({"/usr/bin/Xvfb", display, "-screen", "0", "720x1280x24", "-nolisten", "tcp"}, {},
                           (dir / "xvfb.log").string());
  Display* probe = nullptr;
  for (int i = 0; i < 100 && !(probe = XOpenDisplay(display.c_str())); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  int ev = 0, er = 0, major = 0, minor = 0;
  const bool xtest = probe && XTestQueryExtension(probe, &ev, &er, &major, &minor);
  if (probe) XCloseDisplay(probe);
  if (!xtest) {
    std::printf("desktop input: skipped (%s)\n", probe ? "the virtual display has no XTest" : "Xvfb did not start");
    Stop(xvfb);
    return;
  }
  const auto report = [](const std::string& tag, const Figures& f, const Figures* bare) {
    if (!f.ok) {
      std::printf("%s: skipped (%s)\n", tag.c_str(), f.why.c_str());
      return;
    }
    std::printf("%s_median: %.3f ms\n", tag.c_str(), Quantile(f.gapsMs, 0.5));
    std::printf("%s_p99: %.3f ms\n", tag.c_str(), Quantile(f.gapsMs, 0.99));
    std::printf("%s_max: %.3f ms\n", tag.c_str(), f.gapsMs.back());
    if (bare && bare->ok)
      std::printf("%s_p99_above_bare_x_window: %.3f ms\n", tag.c_str(),
                  Quantile(f.gapsMs, 0.99) - Quantile(bare->gapsMs, 0.99));
  };
  for (const bool loaded : {false, true}) {
    // A busy loop on every core, at the lowest priority (nice 19), as background work on a
    // phone would run.
    std::atomic<bool> stop{false};
    std::vector<std::thread> busy;
    if (loaded)
      for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back([&stop] {
          setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 19);
          volatile uint64_t x = 0;
          while (!stop.load(std::memory_order_relaxed)) x = x + 1;
        });
    const std::string suffix = loaded ? "_loaded" : "";
    const Figures bare = MeasureBareWindow(display, 200);
    report("desktop_input_bare_x_window" + suffix, bare, nullptr);
    report("desktop_input_bare_x_window_beside_floor" + suffix, MeasureBareWindow(display, 200, true), nullptr);
    for (bool vsync : {false, true}) {
      Figures pumped;
      const std::string name = vsync ? "desktop_input_stamp_vsync" : "desktop_input_stamp";
      report(name + suffix, Measure(display, vsync, 200, dir, &pumped), &bare);
      report(name + "_pump" + suffix, pumped, &bare);
    }
    stop = true;
    for (std::thread& t : busy) t.join();
  }
  Stop(xvfb);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
#endif
}

void BM_DesktopInputStamp(benchmark::State& state) {
  for (auto _ : state) Run();
}
BENCHMARK(BM_DesktopInputStamp)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
