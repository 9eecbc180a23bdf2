#pragma once
// The music clock of one play frame, and the timing maths every note, lane and bot uses on
// it. A plain value: the controller publishes one per frame, before anything reads it, so
// every reader of a frame sees the same clock. All times are in samples of the song's clip.
#include <cstdint>

struct PlayClock {
  int nowSample = 0;           // music position, as the player reported it this frame
  float leadInTimeLeft = 0;    // seconds of lead-in still to run
  int sampleRate = 48000;      // of the playing chart
  int hitWindow = 0;           // half-width of the hit window, samples
  float noteSpeed = 50;        // world units per second along the lane
  float pauseTimeLeading = 0;  // unpaused seconds since the last pause, revive or restart
  int frame = -1;              // frame count it was taken in (-1: before the first)
  double time = 0;             // clock time (seconds) the music position was read at

  // The reading of the frame before, kept for the moments between the two frames. Only when
  // the play ran on unbroken from that frame (no pause, rewind or fresh lead-in between).
  bool hasLast = false;
  double lastTime = 0;
  int lastNowSample = 0;
  float lastLeadInTimeLeft = 0;
  float lastPauseTimeLeading = 0;

  // This clock as it stood at clock time `t`, given the music position at `t` as the music
  // clock answers it. Between the last frame and this one the lead-in and the unpaused time
  // are taken along the line between the two readings and the music position is held
  // between them; before the last frame it is the last frame's; after this frame the lead-in
  // runs on and the music is what the clock answers (at least this frame's). Without a last
  // reading a moment before this frame is this frame.
  PlayClock At(double t, double musicPosition) const;
  // Makes `next` the reading after this one: `next` keeps this one as its last when the play
  // ran on unbroken (`running`: this reading was of an unpaused frame).
  static PlayClock Follow(const PlayClock& previous, bool running, PlayClock next);

  // The music position minus the lead-in still to run: what notes are placed, spawned and
  // judged against.
  int DelayedSample() const;
  // hitWindow - |start - DelayedSample|: positive inside the window, largest when due.
  int HitOffset(int startSample) const;
  // The note starting at `startSample` has passed its window unhit.
  bool IsMissed(int startSample) const;
  // Where a sample lies along the lane: 0 when due, negative after.
  float TrackZ(int sample) const;
  // World length of a span of samples.
  float Length(int samples) const;
  // Length of a long note's tail still to come, between 0 and its whole length.
  float TailLength(int startSample, int endSample) const;
  // The long note ending at `endSample` is over.
  bool IsLongOver(int endSample) const { return DelayedSample() - endSample > 0; }
  // The spawn look-ahead for a lane `distance` units long: whole seconds of travel, samples.
  int LookAhead(float distance) const;
  // Every hit counts as super perfect in the first 6 seconds after a start or resume.
  bool InGracePeriod() const { return pauseTimeLeading <= 6.0f; }

  // A window of `ms` milliseconds in samples, truncated toward zero.
  static int WindowInSamples(float ms, int sampleRate);
};
