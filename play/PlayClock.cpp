#include "play/PlayClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int PlayClock::DelayedSample() const {
  return nowSample - int(std::trunc(double(leadInTimeLeft) * double(sampleRate)));
}

int PlayClock::HitOffset(int startSample) const { return hitWindow - std::abs(startSample - DelayedSample()); }

bool PlayClock::IsMissed(int startSample) const { return DelayedSample() - startSample > hitWindow; }

float PlayClock::TrackZ(int sample) const { return Length(sample - DelayedSample()); }

float PlayClock::Length(int samples) const {
  return sampleRate > 0 ? float(double(samples) * double(noteSpeed) / double(sampleRate)) : 0.0f;
}

float PlayClock::TailLength(int startSample, int endSample) const {
  const int span = std::max(0, endSample - startSample);
  return Length(std::clamp(endSample - DelayedSample(), 0, span));
}

int PlayClock::LookAhead(float distance) const {
  if (noteSpeed == 0) return 0;
  return int(std::trunc(distance / noteSpeed)) * sampleRate;
}

int PlayClock::WindowInSamples(float ms, int sampleRate) {
  return int(std::trunc(double(ms) * 0.001 * double(sampleRate)));
}
