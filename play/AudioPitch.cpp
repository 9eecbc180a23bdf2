/*
 * On each enable it finds the source, optionally swaps the clip before playing, then sets volume
 * and pitch; without a source it does nothing.
 */
#include "play/AudioPitch.h"

#include "data/PrefKeys.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

void AudioPitch::OnEnable() {
  if (!AS) AS = gameObject()->GetComponent<AudioSource>();
  if (!AS) return;
  SoundVolme = PrefKeys::hitVolume.Get();
  if (isSward && !AC.empty()) AS->SetClip(AC[size_t(Random::Range(0, int(AC.size())))]);
  AS->Play();
  AS->SetVolume(SoundVolme * Random::Range(0.7f, 1.0f));
  AS->SetPitch(Random::Range(RangMin, RangMax));
}
