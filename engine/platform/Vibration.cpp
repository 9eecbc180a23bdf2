/*
 * Logs vibration requests and counts them by world. The request methods and the count getters
 * share one counter record, added as a world service on first use, so another world counts from
 * zero.
 */
#include "engine/platform/Vibration.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
struct VibrationCounts {
  int vibrate = 0;
  int light = 0;
};
VibrationCounts& Counts() {
  World& w = World::Current();
  if (!w.GetService<VibrationCounts>()) w.SetService(std::make_shared<VibrationCounts>());
  return *w.GetService<VibrationCounts>();
}
}  // namespace

void Vibration::Vibrate() {
  ++Counts().vibrate;
  Log::Info("vibrate");
}

void Vibration::LightImpact() {
  ++Counts().light;
  Log::Info("vibrate light");
}

int Vibration::vibrateCount() { return Counts().vibrate; }
int Vibration::lightImpactCount() { return Counts().light; }
