/*
 * Converts between samples, seconds and lane units for one reading of the music, and rebuilds the
 * reading for moments around it. Placement, misses and hit offsets all go through DelayedSample,
 * so they agree on when a note is due. Follow stores the preceding reading in the next one, and At
 * interpolates between the two.
 */
#include "play/PlayClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// With 0.5 s of lead-in left at 48000 Hz and the music at 0 this is -24000, so a note at sample 0
// is still half a second away.
int PlayClock::DelayedSample() const {
  return nowSample - int(std::trunc(double(leadInTimeLeft) * double(sampleRate)));
}

int PlayClock::HitOffset(int startSample) const { return hitWindow - std::abs(startSample - DelayedSample()); }

// Strictly beyond the window: a note exactly hitWindow late has a hit offset of 0 and is not
// missed yet.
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
  // Truncated before multiplying: 120 units at speed 50 take 2.4 s, which counts as 2 s, or 96000
  // samples at 48000 Hz.
  return int(std::trunc(distance / noteSpeed)) * sampleRate;
}

int PlayClock::WindowInSamples(float ms, int sampleRate) {
  return int(std::trunc(double(ms) * 0.001 * double(sampleRate)));
}

PlayClock PlayClock::At(double t, double musicPosition) const {
  PlayClock c = *this;
  if (t >= time) {
    if (t == time) return c;
    // After this frame (an input taken since it, before the next frame).
    const double ahead = t - time;
    c.leadInTimeLeft = float(std::max(0.0, double(leadInTimeLeft) - ahead));
    c.pauseTimeLeading = float(double(pauseTimeLeading) + ahead);
    c.nowSample = std::max(nowSample, int(std::floor(musicPosition)));
    c.time = t;
    return c;
  }
  if (!hasLast || time <= lastTime) return c;
  const double at = std::max(t, lastTime);
  // The share of the way from the last reading to this one: between 10.00 and 10.04, a t of 10.01
  // gives 0.25.
  const double f = (at - lastTime) / (time - lastTime);
  c.leadInTimeLeft = float(double(lastLeadInTimeLeft) + double(leadInTimeLeft - lastLeadInTimeLeft) * f);
  c.pauseTimeLeading = float(double(lastPauseTimeLeading) + double(pauseTimeLeading - lastPauseTimeLeading) * f);
  c.nowSample = std::clamp(int(std::floor(musicPosition)), lastNowSample, nowSample);
  c.time = at;
  return c;
}

PlayClock PlayClock::Follow(const PlayClock& previous, bool running, PlayClock next) {
  // At clamps the music position between the two readings and divides by their time difference, so
  // samples may not run backwards and time must have advanced.
  next.hasLast = running && next.time > previous.time && next.nowSample >= previous.nowSample &&
                 next.leadInTimeLeft <= previous.leadInTimeLeft && next.pauseTimeLeading >= previous.pauseTimeLeading;
  next.lastTime = previous.time;
  next.lastNowSample = previous.nowSample;
  next.lastLeadInTimeLeft = previous.leadInTimeLeft;
  next.lastPauseTimeLeading = previous.pauseTimeLeading;
  return next;
}
