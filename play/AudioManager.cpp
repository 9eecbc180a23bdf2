#include "play/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/PlayerPrefs.h"

void AudioManager::PlayRandomAudioAsync() { PlayEngineAudioSource(); }

void AudioManager::PlayEngineAudioSource() {
  ++played_;
  if (engineSource && hitClip) engineSource->PlayOneShot(hitClip, volume);
}
