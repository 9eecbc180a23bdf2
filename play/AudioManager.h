#pragma once
// The play scene's hit-sound player, shared by both lanes. On Android the three hit sounds
// are preloaded into the low-latency player and played there; elsewhere an engine audio
// source plays them. Every hit picks one of the three at random, at the player's
// "hitVolume" times a random 0.6 to 1.
#include <memory>

#include "engine/audio/LowLatencyAudio.h"
#include "engine/core/Component.h"

class AudioSource;
class AudioClip;

class AudioManager : public Component {
 public:
  std::shared_ptr<AudioClip> audioClip1, audioClip2, audioClip3;
  AudioSource* audioSource = nullptr;  // the fallback's engine source
  LowLatencySound audioPointer1, audioPointer2, audioPointer3;
  LowLatencyTrack source;

  // The one entry point for a hit: the low-latency path on Android, the engine source
  // elsewhere. Call it in the frame that judges the hit (or takes the press).
  void PlayHitSound();
  void PlayRandomAudioAsync();
  void PlayEngineAudioSource();

  // What the latest hit chose: clip 0..2 and volume (read by tests and the dev panel).
  int lastClip() const { return lastClip_; }
  float lastVolume() const { return lastVolume_; }
  // How many hit sounds were asked for so far.
  int played() const { return played_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int played_ = 0;
  int lastClip_ = -1;
  float lastVolume_ = 0;
  bool loaded_ = false;
};
