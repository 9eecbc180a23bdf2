/*
 * Routes each hit to one of two players and records what was chosen. Start prepares the
 * low-latency sounds on Android, and `loaded_` then gates both playing and disposal, so a hit
 * before loading, or on a device without support, stays silent. Both paths draw volume and clip
 * before checking whether they can play, so the recorded values change even for a silent hit.
 */
#include "play/AudioManager.h"
#include "data/PrefKeys.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlayerPrefs.h"

void AudioManager::Start() {
  if (Device::Current().platform() != PlatformKind::Android) return;
  if (!LowLatencyAudio::IsSupported()) {
    Log::Warning("AudioManager: the low-latency audio player is not supported on this platform");
    return;
  }
  LowLatencyAudio::Initialize();
  audioPointer1 = LowLatencyAudio::Load(audioClip1);
  audioPointer2 = LowLatencyAudio::Load(audioClip2);
  audioPointer3 = LowLatencyAudio::Load(audioClip3);
  loaded_ = true;
}

void AudioManager::OnDestroy() {
  if (loaded_) LowLatencyAudio::Dispose();
  loaded_ = false;
}

void AudioManager::PlayHitSound() {
  ++played_;
  if (Device::Current().platform() == PlatformKind::Android) {
    PlayRandomAudioAsync();
  } else {
    PlayEngineAudioSource();
  }
}

void AudioManager::PlayRandomAudioAsync() {
  // With hitVolume 0.5 this gives 0.31 to 0.51; the added 0.01 keeps the volume above zero when
  // the setting is 0.
  lastVolume_ = PrefKeys::hitVolume.Get() * Random::Range(0.6f, 1.0f) + 0.01f;
  // The integer range excludes its upper end, so the index fits the three-element array.
  lastClip_ = Random::Range(0, 3);
  const LowLatencySound sounds[3] = {audioPointer1, audioPointer2, audioPointer3};
  if (!loaded_ || !sounds[lastClip_].valid()) return;
  LowLatencyPlayOptions options;
  options.volume = lastVolume_;
  source = LowLatencyAudio::Play(sounds[lastClip_], options);
}

void AudioManager::PlayEngineAudioSource() {
  lastVolume_ = PrefKeys::hitVolume.Get() * Random::Range(0.6f, 1.0f);
  lastClip_ = Random::Range(0, 3);
  const std::shared_ptr<AudioClip> clips[3] = {audioClip1, audioClip2, audioClip3};
  if (!audioSource || !clips[lastClip_]) return;
  audioSource->SetVolume(lastVolume_);
  audioSource->PlayOneShot(clips[lastClip_]);
}
