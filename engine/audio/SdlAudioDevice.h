#pragma once
// The SDL audio device: float stereo at the mixer's rate and buffer size. The mixer runs in
// SDL's callback thread. Open() fails cleanly (false, one warning) when there is no device.
// The clock must be safe to read from the audio thread (the real clock is).
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/DeviceTimeline.h"

class AudioMixer;
class Clock;

class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(AudioMixer& mixer, const Clock& clock);
  ~SdlAudioDevice() override;

  bool Open();
  const char* kind() const override { return "sdl"; }
  int obtainedBufferFrames() const { return obtainedFrames_; }

 private:
  static void Callback(void* self, uint8_t* stream, int len);

  AudioMixer& mixer_;
  const Clock& clock_;
  DeviceTimeline timeline_;
  uint32_t device_ = 0;
  bool initedSubsystem_ = false;
  int obtainedFrames_ = 0;
  int64_t frames_ = 0;  // audio thread
};
