// Every test process runs headless: no audio device, SDL's offscreen video driver, and the
// resources of its own build tree. Values already in the environment win.
#include <cstdlib>

namespace {
struct TestEnvironment {
  TestEnvironment() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SB_RES_DIR", SB_TEST_RES_DIR, 0);
    setenv("SB_SOURCE_DIR", SB_TEST_SOURCE_DIR, 0);
  }
};
const TestEnvironment kEnvironment;
}  // namespace
