#pragma once
// Plays `sound01` once per appearance of its object, no earlier than `waitTime` seconds after
// the object first ran: the timer keeps running across appearances, so the first one waits
// and later ones play on their first frame.
#include <memory>

#include "engine/core/Component.h"

class AudioClip;
class AudioSource;

class SoundPlayTime : public Component {
 public:
  AudioSource* audioSource = nullptr;  // the object's, found when not set
  std::shared_ptr<AudioClip> sound01;
  float waitTime = 1;
  float timer = 0;
  bool flag = false;  // played in this appearance

  void Step(float dt);

 protected:
  void OnEnable() override;
  void Update() override;
};
