#include "engine/audio/NullAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Clock.h"

NullAudioDevice::NullAudioDevice(AudioMixer& mixer, const Clock& clock)
    : mixer_(mixer), clock_(clock), timeline_(mixer.sampleRate()), start_(clock.Now()) {
  buffer_.resize(size_t(mixer.config().bufferFrames) * 2);
}

void NullAudioDevice::SetJitter(double maxSeconds, uint32_t seed) {
  // Later than a whole buffer would be an underrun, which this device does not model.
  jitter_ = std::clamp(maxSeconds, 0.0, 0.9 * double(mixer_.config().bufferFrames) / mixer_.sampleRate());
  rng_ = seed ? seed : 1;
  pendingJitter_ = -1;
}

double NullAudioDevice::NextJitter() {
  rng_ = rng_ * 1664525u + 1013904223u;
  return jitter_ * double(rng_ >> 8) / double(1u << 24);
}

void NullAudioDevice::RenderChunk(int frames, double stamp) {
  mixer_.Render(buffer_.data(), frames, stamp);
  if (capture_) captured_.insert(captured_.end(), buffer_.begin(), buffer_.begin() + frames * 2);
  rendered_ += frames;
}

void NullAudioDevice::Tick() {
  const int rate = mixer_.sampleRate();
  const int buffer = mixer_.config().bufferFrames;
  const double now = clock_.Now();
  const int64_t target = int64_t(std::floor((now - start_) * rate + 1e-6));
  if (!boundaries_) {
    while (rendered_ < target) {
      const int n = int(std::min<int64_t>(buffer, target - rendered_));
      RenderChunk(n, start_ + double(rendered_) / rate);
    }
    return;
  }
  // A buffer is asked for when the clock reaches its start. With jitter it is asked for one
  // buffer ahead, up to `jitter` late, and plays one buffer after it was asked for, as a real
  // device fills the next buffer while the current one plays.
  const double bufferSeconds = double(buffer) / rate;
  for (;;) {
    if (pendingJitter_ < 0) pendingJitter_ = jitter_ > 0 ? NextJitter() : 0.0;
    const double due = start_ + double(rendered_) / rate;
    const double askedAt = jitter_ > 0 ? due - bufferSeconds + pendingJitter_ : due;
    if (askedAt > now + 1e-9) break;
    const double stamp = jitter_ > 0 ? timeline_.Stamp(askedAt, rendered_) + bufferSeconds : due;
    pendingJitter_ = -1;
    RenderChunk(buffer, stamp);
  }
}
