#pragma once
// Plays its object's audio source every time the object is switched on, at the player's
// "hitVolume" times a random 0.7 to 1 and at a random pitch from `RangMin` to `RangMax`;
// with `isSward` the source first takes a random one of the clips `AC`.
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class AudioClip;
class AudioSource;

class AudioPitch : public Component {
 public:
  AudioSource* AS = nullptr;  // found on the object when not set
  std::vector<std::shared_ptr<AudioClip>> AC;
  bool isSward = false;
  float RangMin = 1, RangMax = 1;
  float SoundVolme = 0;

 protected:
  void OnEnable() override;
};
