#pragma once
// The master bus: everything the voices play is summed here in float, with all the headroom
// a float has, and then goes through a true-peak limiter before it leaves the game, so the
// output never clips whatever plays together.
//
// The limiter estimates the peaks between samples (the waveform a converter rebuilds, read at
// four times the rate through a windowed sinc over the eight samples around each point), brings the gain down in time for them (it looks
// ahead within the buffer, and is never later than the sample itself) and lets it recover
// smoothly. The ceiling is -0.5 dBTP: the songs, mastered to -1 dBFS, pass it untouched
// (sample for sample) when nothing plays over them. Audio thread only; allocates nothing once made.
#include <vector>

class MasterBus {
 public:
  static constexpr float kCeiling = 0.944061f;  // -0.5 dBTP

  explicit MasterBus(int sampleRate);
  // Limits `frames` interleaved stereo frames of `io` in place.
  void Process(float* io, int frames);
  // The gain the limiter applied to the last frame (1 = untouched).
  float gain() const { return gain_; }

 private:
  void ProcessChunk(float* io, int frames);

  float gain_ = 1;
  float releaseCoef_ = 0;
  float attackStep_ = 0;  // the most the gain may rise per frame going back from a peak
  static constexpr int kHistory = 4;
  float history_[2][kHistory] = {};  // the frames before the chunk, per channel (unlimited)
  std::vector<float> need_;  // the gain each frame of the chunk allows
  std::vector<float> ext_;   // per channel: the history, the chunk and its last frame held
};
