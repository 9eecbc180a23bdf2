/*
 * Adds up frame time in Step and plays one sound when the wait is over; OnEnable re-arms the flag
 * but leaves the timer running.
 */
#include "play/SoundPlayTime.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void SoundPlayTime::OnEnable() {
  flag = false;
  if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
}

void SoundPlayTime::Step(float dt) {
  timer += dt;
  if (timer >= waitTime && !flag) {
    // Set even when the source or clip is missing, so the attempt is not repeated each frame.
    flag = true;
    if (audioSource && sound01) audioSource->PlayOneShot(sound01);
  }
}

void SoundPlayTime::Update() { Step(Time::deltaTime()); }
