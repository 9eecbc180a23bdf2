// Every test process runs headless: no audio device, SDL's offscreen video driver with two
// rasteriser threads, and the resources of its own build tree. Values already in the environment win.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SB_RES_DIR", SB_TEST_RES_DIR, 0);
    setenv("SB_SOURCE_DIR", SB_TEST_SOURCE_DIR, 0);
    // The software rasteriser starts a thread per core in every GL context; CTest runs many
    // test processes at once (and the games they start inherit this), so two threads each
    // keep the machine from being oversubscribed many times over.
    setenv("LP_NUM_THREADS", "2", 0);
  }
};
const TestEnvironment kEnvironment;
}  // namespace
