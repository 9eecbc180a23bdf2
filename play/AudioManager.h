#pragma once
// Plays the hit sound of a lane: through the low-latency player where the platform has
// one, otherwise through an engine audio source.
#include <memory>
#include <string>

#include "engine/core/Component.h"

class AudioSource;
class AudioClip;

class AudioManager : public Component {
 public:
  AudioSource* engineSource = nullptr;
  std::shared_ptr<AudioClip> hitClip;
  float volume = 1.0f;

  void PlayRandomAudioAsync();
  void PlayEngineAudioSource();
  int played() const { return played_; }

 private:
  int played_ = 0;
};
