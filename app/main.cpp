// The desktop game: parses the command line, builds the world and runs the frame loop.
#include <cstdio>
#include <memory>
#include <string>

#include "app/Options.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

// Runs `frames` frames at a fixed step on a stepped clock: the headless game, much faster
// than real time and the same every run.
int RunHeadless(World& world, SteppedClock& clock, const Options& o) {
  int ran = 0;
  while (!world.quitRequested() && (o.frames < 0 || ran < o.frames)) {
    clock.Advance(o.fixedStep);
    world.Frame();
    ++ran;
  }
  std::printf("headless: %d frames, %.2f s of game time, scene '%s', %zu objects\n", ran,
              Time::timeAsDouble(), world.activeSceneName().c_str(), world.objects().size());
  return 0;
}

void RegisterScenes() {
  SceneManager::Register("Start", [] { GameObject::Create("Start"); });
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto options = ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "slashbeat: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(UsageText(), stdout);
    return 0;
  }
  if (!options->resDir.empty()) Resources::SetRoot(options->resDir);

  auto clock = std::make_unique<SteppedClock>();
  SteppedClock* stepped = clock.get();
  World world(std::move(clock));
  RegisterScenes();
  world.LoadSceneNow("Start");
  return RunHeadless(world, *stepped, *options);
}
