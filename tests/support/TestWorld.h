#pragma once
// A fresh headless world for one test: a stepped clock, the log captured (and kept quiet),
// scenes built by name, frames stepped with a fixed frame time. Nothing leaks between tests:
// each TestWorld owns its objects, timers and services, and clears the log when made.
// A TestWorld has no preference store until the test installs one (InstallMemoryStore, or a
// file store): the game's saved data stops with an error in a world without one.
#include <memory>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

class MemoryPreferenceStore;

class TestWorld {
 public:
  explicit TestWorld(float frameTime = 1.0f / 60.0f);
  ~TestWorld();

  World& world() { return *world_; }
  SteppedClock& clock() { return *clock_; }
  float frameTime() const { return frameTime_; }
  void SetFrameTime(float seconds) { frameTime_ = seconds; }

  // Installs a fresh in-memory preference store as this world's store and returns it.
  std::shared_ptr<MemoryPreferenceStore> InstallMemoryStore();

  // Builds a registered scene at once.
  void Load(const std::string& scene);
  // Runs `frames` frames, each advancing the clock by the frame time first.
  void Step(int frames = 1);
  // Runs frames until `seconds` of clock time have passed.
  void StepSeconds(double seconds);

  bool LogHas(const std::string& text) const { return Log::Contains(text); }
  int LogCount(const std::string& text) const { return Log::Count(text); }

 private:
  SteppedClock* clock_;
  std::unique_ptr<World> world_;
  float frameTime_;
};
