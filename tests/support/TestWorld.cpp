/*
 * Drives a World by hand: the constructor gives it a stepped clock and runs one frame, then the
 * Step calls move time forward and run frames.
 */
#include "tests/support/TestWorld.h"

#include "engine/platform/MemoryPreferenceStore.h"

TestWorld::TestWorld(float frameTime) : frameTime_(frameTime) {
  Log::SetEcho(std::getenv("SB_TEST_LOG") != nullptr);
  Log::Clear();
  auto clock = std::make_unique<SteppedClock>();
  // Taken before the move empties the pointer; the world owns the clock.
  clock_ = clock.get();
  world_ = std::make_unique<World>(std::move(clock));
  // The first frame has no frame time; run it so that every Step advances by the frame time.
  world_->Frame();
}

TestWorld::~TestWorld() { world_.reset(); }

std::shared_ptr<MemoryPreferenceStore> TestWorld::InstallMemoryStore() {
  auto store = std::make_shared<MemoryPreferenceStore>();
  world_->SetService<PreferenceStore>(store);
  return store;
}

void TestWorld::Load(const std::string& scene) { world_->LoadSceneNow(scene); }

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(frameTime_);
    world_->Frame();
  }
}

void TestWorld::StepSeconds(double seconds) {
  // Rounds to the nearest frame: 0.1 s at 1/60 gives 6.
  const int frames = int(seconds / frameTime_ + 0.5);
  Step(frames);
}
