/*
 * Drives one mixer voice for a component and reports what that voice is doing. Calls become mixer
 * commands that take effect later, so the last request is kept here and answers the queries until
 * the audio thread has caught up. Play state is matched by command sequence number and position by
 * seek generation, so a move has to raise the generation and record the wanted position together.
 * The voice is taken on demand, and taken afresh once the audio system it belonged to has been
 * replaced.
 */
#include "engine/audio/AudioSource.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"

AudioSource::AudioSource() = default;

AudioSource::~AudioSource() {
  if (fft_) kiss_fftr_free(fft_);
}

void AudioSource::Awake() { EnsureVoice(); }

// The pointer is compared before id() is called, so a system that is gone is not dereferenced. The
// id is checked too because a new system can land at the old one's address. On a mismatch the
// voice number is dropped without a release, since it means nothing to another mixer.
bool AudioSource::Live() const {
  if (!system_) return false;
  World* w = World::CurrentOrNull();
  if (w && AudioSystem::Find(*w) == system_ && system_->id() == systemId_) return true;
  system_ = nullptr;
  voice_ = -1;
  return false;
}

void AudioSource::OnDestroy() {
  if (Live() && voice_ >= 0) system_->mixer().ReleaseVoice(voice_);
  voice_ = -1;
}

AudioMixer* AudioSource::mixer() const { return Live() ? &system_->mixer() : nullptr; }

bool AudioSource::EnsureVoice() {
  if (Live() && voice_ >= 0) return true;
  if (!system_) {
    system_ = &AudioSystem::Get();
    systemId_ = system_->id();
  }
  voice_ = system_->mixer().AcquireVoice();
  if (voice_ < 0) return false;
  // A newly acquired voice knows nothing of this source, so its parameters and clip go out before
  // any other command.
  SendParams();
  if (clip_) system_->mixer().SetClip(voice_, clip_, seekGen_);
  return true;
}

void AudioSource::SendParams() {
  if (!Live() || voice_ < 0) return;
  VoiceParams p;
  p.volume = mute_ ? 0.0f : volume_;
  p.pitch = pitch_;
  p.pan = pan_;
  p.loop = loop_;
  system_->mixer().SetParams(voice_, p);
}

// If the last command sent was number 12, a status at 11 is not settled and one at 12 is.
bool AudioSource::Settled() const {
  return Live() && voice_ >= 0 && system_->mixer().Status(voice_).seq >= system_->mixer().lastSent(voice_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  wantPlaying_ = wantPaused_ = false;
  wantPosition_ = 0;
  // Raised before EnsureVoice, which sends the clip itself when it takes a new voice; the second
  // send then carries the same generation.
  ++seekGen_;
  if (EnsureVoice()) system_->mixer().SetClip(voice_, clip_, seekGen_);
}

void AudioSource::Play() {
  if (!clip_ || clip_->empty() || !EnsureVoice()) return;
  // Asked before sending, because the answer depends on the last command. A second Play before the
  // first is applied finds wantPlaying_ set, so it restarts at 0.
  if (isPlaying()) {
    wantPosition_ = 0;
    system_->mixer().Play(voice_, 0, ++seekGen_);
  } else {
    system_->mixer().Play(voice_);
  }
  wantPlaying_ = true;
  wantPaused_ = false;
}

void AudioSource::Pause() {
  if (!Live() || voice_ < 0 || !isPlaying()) return;
  system_->mixer().Pause(voice_);
  // wantPlaying_ stays set: both flags together read as paused, wantPlaying_ alone as playing.
  wantPaused_ = true;
}

void AudioSource::UnPause() {
  if (!Live() || voice_ < 0 || !isPaused()) return;
  system_->mixer().Resume(voice_);
  wantPaused_ = false;
  wantPlaying_ = true;
}

void AudioSource::Stop() {
  if (!Live() || voice_ < 0) return;
  wantPlaying_ = wantPaused_ = false;
  wantPosition_ = 0;
  system_->mixer().Stop(voice_, ++seekGen_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip || clip->empty() || !EnsureVoice()) return;
  AudioMixer& m = system_->mixer();
  // The voice number is not kept, so later changes to this source, Stop included, do not reach the
  // one-shot. Loop stays at its default of false, which lets the clip end and the voice be
  // released.
  const int v = m.AcquireVoice();
  if (v < 0) return;
  VoiceParams p;
  p.volume = mute_ ? 0.0f : volume_ * std::max(volumeScale, 0.0f);
  p.pitch = pitch_;
  p.pan = pan_;
  m.SetParams(v, p);
  m.SetClip(v, std::move(clip));
  m.Play(v, 0);
  m.ReleaseWhenDone(v);
}

bool AudioSource::isPlaying() const {
  if (!Live() || voice_ < 0) return false;
  if (!Settled()) return wantPlaying_ && !wantPaused_;
  return system_->mixer().Status(voice_).state == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
  if (!Live() || voice_ < 0) return false;
  if (!Settled()) return wantPlaying_ && wantPaused_;
  return system_->mixer().Status(voice_).state == VoiceState::Paused;
}

int64_t AudioSource::playedOutCount() const {
  if (!Live() || voice_ < 0) return 0;
  const VoiceStatus s = system_->mixer().Status(voice_);
  return s.seekGen == seekGen_ ? s.endCount : 0;
}

double AudioSource::PositionAt(double now) const {
  if (!Live() || voice_ < 0) return wantPosition_;
  const VoiceStatus s = system_->mixer().Status(voice_);
  if (s.seekGen != seekGen_) return wantPosition_;  // a move not yet applied
  return s.PositionAt(now);
}

double AudioSource::LocalPosition() const { return PositionAt(system_ ? system_->clock().Now() : 0.0); }

float AudioSource::time() const {
  if (!clip_ || clip_->frequency() <= 0) return 0;
  return float(LocalPosition() / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  SendPosition(double(seconds) * clip_->frequency());
}

int AudioSource::timeSamples() const { return int(LocalPosition()); }

void AudioSource::SetTimeSamples(int samples) { SendPosition(double(samples)); }

void AudioSource::SendPosition(double frame) {
  if (!clip_ || !EnsureVoice()) return;
  // The end itself is allowed: in a clip of 90000 frames, a request for 96000 becomes 90000.
  frame = std::clamp(frame, 0.0, double(clip_->frames()));
  wantPosition_ = frame;
  clip_->Request(int64_t(frame));  // a clip still being made makes these frames first
  system_->mixer().Seek(voice_, frame, ++seekGen_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  SendParams();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::clamp(pitch, 0.5f, 3.0f);
  SendParams();
}

void AudioSource::SetPanStereo(float pan) {
  pan_ = std::clamp(pan, -1.0f, 1.0f);
  SendParams();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  SendParams();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  SendParams();
}

void AudioSource::GetSpectrumData(float* out, int count, int channel, FFTWindow window) const {
  if (!out || count <= 0) return;
  const bool valid = count >= 64 && count <= 512 && (count & (count - 1)) == 0;
  if (!valid || channel != 0 || !Live() || voice_ < 0) {
    std::fill(out, out + std::max(count, 0), 0.0f);
    return;
  }
  // A real transform of n samples gives n / 2 + 1 bins, so count 128 needs 256 samples and 129
  // bins; the last bin is computed but not returned. The largest count, 512, just fits
  // RecentOutput's limit of 1024.
  const int n = 2 * count;
  if (fftSize_ != n) {
    if (fft_) kiss_fftr_free(fft_);
    fft_ = kiss_fftr_alloc(n, 0, nullptr, nullptr);
    fftSize_ = n;
  }
  std::vector<float> samples(size_t(n), 0.0f);
  std::vector<kiss_fft_cpx> bins(size_t(count + 1));
  system_->mixer().RecentOutput(voice_, samples.data(), n);
  double windowSum = 0;
  for (int i = 0; i < n; ++i) {
    double w = 1.0;
    if (window == FFTWindow::Blackman) {
      const double x = 2.0 * std::numbers::pi * i / (n - 1);
      w = 0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x);
    }
    samples[size_t(i)] = float(samples[size_t(i)] * w);
    // Dividing by the summed weights instead of n undoes the level the window takes away: for n =
    // 256, Blackman sums to about 107.1 and the rectangular window to 256.
    windowSum += w;
  }
  kiss_fftr(fft_, samples.data(), bins.data());
  for (int k = 0; k < count; ++k) {
    const double re = bins[size_t(k)].r, im = bins[size_t(k)].i;
    out[k] = float(std::sqrt(re * re + im * im) / windowSum);
  }
}
