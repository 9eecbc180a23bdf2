#pragma once
// Turns the times at which a device asked for its buffers into the times those buffers
// play. A device consumes frames at a steady rate, but its callback runs late by a varying
// amount (thread wake-up, bursts). Callbacks are never early, so the earliest observed
// "time - frames / rate" is the steady schedule; it may rise slowly (clock drift) or jump
// after a stall. Audio thread only; no allocation.
#include <cstdint>

class DeviceTimeline {
 public:
  explicit DeviceTimeline(int sampleRate) : rate_(sampleRate) {}

  // `actual`: clock time the callback ran; `framesBefore`: frames rendered before this buffer.
  // Returns the clock time at which the buffer's first frame plays.
  double Stamp(double actual, int64_t framesBefore) {
    const double base = actual - double(framesBefore) / rate_;
    if (!started_ || base < offset_ || base - offset_ > kResync) {
      offset_ = base;
      started_ = true;
    } else {
      // Follow a device that is slower than the clock, by at most kDrift seconds per second.
      const double limit = offset_ + kDrift * (actual - lastActual_);
      offset_ = base < limit ? base : limit;
    }
    lastActual_ = actual;
    return offset_ + double(framesBefore) / rate_;
  }

 private:
  static constexpr double kDrift = 0.0002;  // 200 ppm, more than sound cards drift
  static constexpr double kResync = 0.05;   // a stall or an underrun: start afresh
  double rate_;
  double offset_ = 0;
  double lastActual_ = 0;
  bool started_ = false;
};
