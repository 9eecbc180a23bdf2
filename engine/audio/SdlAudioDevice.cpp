/*
 * Opens an SDL output and lets the mixer fill it from SDL's callback thread. Open starts the
 * stream, after which Callback stamps each buffer with its estimated play time and passes it to
 * the mixer, with frames_ as the running position. The mixer and the clock are held by reference
 * and must outlive the device.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, const Clock& clock)
    : mixer_(mixer), clock_(clock), timeline_(mixer.sampleRate()) {}

SdlAudioDevice::~SdlAudioDevice() {
  // Closing waits for a running callback, so it comes before the subsystem and the members go.
  if (device_) SDL_CloseAudioDevice(device_);
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio: no audio driver (") + SDL_GetError() + ")");
    return false;
  }
  initedSubsystem_ = true;
  SDL_AudioSpec want{};
  SDL_AudioSpec have{};
  want.freq = mixer_.sampleRate();
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = uint16_t(mixer_.config().bufferFrames);
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning(std::string("Audio: cannot open the audio device (") + SDL_GetError() + ")");
    return false;
  }
  obtainedFrames_ = have.samples;
  // A device opens paused, so no callback runs before this point.
  SDL_PauseAudioDevice(device_, 0);
  Log::Info(std::string("Audio: ") + SDL_GetCurrentAudioDriver() + " device at " + std::to_string(have.freq) + " Hz, " +
            std::to_string(have.samples) + " frames per buffer");
  return true;
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  // len is in bytes and a stereo float frame takes 8, so 2048 bytes are 256 frames.
  const int frames = len / int(sizeof(float) * 2);
  // SDL asks for a buffer while the one before it plays: this one starts when that ends.
  const double ahead = double(frames) / d->mixer_.sampleRate();
  const double stamp = d->timeline_.Stamp(d->clock_.Now(), d->frames_) + ahead;
  d->mixer_.Render(reinterpret_cast<float*>(stream), frames, stamp);
  d->frames_ += frames;
}
