#pragma once
// An output with no sound, driven by the world's clock: on every Tick it renders exactly as
// many frames as the clock has advanced since it started, so a stepped clock gives exact,
// repeatable audio time. Main thread only.
//
// Modes:
//  - continuous (default): each Tick renders up to the clock, in chunks of at most one buffer.
//  - buffer boundaries (SetBufferBoundaries(true)): renders whole buffers only, each one when
//    the clock reaches its start, stamped with that start, as a real device asks for the next
//    buffer when it begins to play it. Positions are then published once per buffer.
// With SetJitter (buffer boundaries only), each buffer is asked for one buffer before it plays
// and up to `maxSeconds` late (less than a buffer), as a real callback is; its play time is
// then estimated from the callback times, as on a real device.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/DeviceTimeline.h"

class AudioMixer;
class Clock;

class NullAudioDevice final : public AudioDevice {
 public:
  NullAudioDevice(AudioMixer& mixer, const Clock& clock);

  void Tick() override;
  const char* kind() const override { return "null"; }

  void SetBufferBoundaries(bool on) { boundaries_ = on; }
  bool bufferBoundaries() const { return boundaries_; }
  void SetJitter(double maxSeconds, uint32_t seed);

  // Keeps every rendered frame (interleaved stereo) for inspection.
  void SetCapture(bool on) { capture_ = on; }
  const std::vector<float>& captured() const { return captured_; }
  void ClearCaptured() { captured_.clear(); }

  int64_t renderedFrames() const { return rendered_; }
  double startTime() const { return start_; }

 private:
  void RenderChunk(int frames, double stamp);
  double NextJitter();

  AudioMixer& mixer_;
  const Clock& clock_;
  DeviceTimeline timeline_;
  double start_ = 0;
  int64_t rendered_ = 0;
  bool boundaries_ = false;
  bool capture_ = false;
  double jitter_ = 0;
  double pendingJitter_ = -1;
  uint32_t rng_ = 1;
  std::vector<float> buffer_;
  std::vector<float> captured_;
};
