// The floor every frame figure is set against: a program of our own that opens an SDL window
// with the same GL context the game asks for, and each frame only clears it and swaps, paced
// at 60 frames a second (vsync as SB_VSYNC says: 0 off). What is left of a game frame above
// this is the game's own cost; this much any game on this driver and display pays.
//   sb_frame_floor --size WxH --frames N
// SB_FRAME_TIMES=<file> gets the game's frame-times lines ("<frame> floor <ms of work> <ms of
// this thread's CPU> <ms of the last swap> <ms of the process's CPU since the last line>
// <monotonic ns> <ms of song synthesis: 0>").
#include <SDL.h>
#include <SDL_opengl.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

double CpuMs(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 540, height = 960, frames = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--size") == 0) std::sscanf(argv[i + 1], "%dx%d", &width, &height);
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sb_frame_floor: no video: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "sb_frame_floor: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  const char* vsync = std::getenv("SB_VSYNC");
  SDL_GL_SetSwapInterval(vsync && std::string(vsync) == "0" ? 0 : 1);
  std::FILE* log = nullptr;
  if (const char* path = std::getenv("SB_FRAME_TIMES"); path && *path) log = std::fopen(path, "w");
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::microseconds(16667);
  auto next = Clock::now();
  double processCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID), swapMs = 0;
  for (int frame = 1; frame <= frames; ++frame) {
    const auto start = Clock::now();
    const double threadCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    bool quit = false;
    for (SDL_Event e; SDL_PollEvent(&e);) quit = quit || e.type == SDL_QUIT;
    if (quit) break;
    glClearColor(0.05f, 0.02f, 0.12f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const auto end = Clock::now();
    if (log) {
      const double cpuNow = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
      std::fprintf(log, "%d floor %.3f %.3f %.3f %.3f %lld 0\n", frame,
                   std::chrono::duration<double, std::milli>(end - start).count(),
                   CpuMs(CLOCK_THREAD_CPUTIME_ID) - threadCpu, swapMs, cpuNow - processCpu,
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch()).count()));
      processCpu = cpuNow;
    }
    next += period;
    std::this_thread::sleep_until(next);
    const auto s0 = Clock::now();
    SDL_GL_SwapWindow(window);
    swapMs = std::chrono::duration<double, std::milli>(Clock::now() - s0).count();
  }
  if (log) std::fclose(log);
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
