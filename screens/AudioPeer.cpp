/*
 * Boils the spectrum of `source` down to eight levels a frame; readers get them from the static
 * FreqBand, which finds the registered analyser itself and answers 0 when there is none.
 */
#include "screens/AudioPeer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"

float AudioPeer::FreqBand(int band) {
  AudioPeer* peer = FindSingleton<AudioPeer>();
  if (!peer || band < 0 || band >= 8) return 0;
  return peer->_freqBand[size_t(band)];
}

void AudioPeer::Awake() { RegisterSingleton<AudioPeer>(this); }

void AudioPeer::Update() {
  if (!source || !source->isPlaying()) {
    for (float& b : _freqBand) b = std::max(0.0f, b - Time::deltaTime() * 2);
    return;
  }
  std::vector<float> spectrum(512);
  source->GetSpectrumData(spectrum.data(), 512);
  int bin = 0;
  for (int band = 0; band < 8; ++band) {
    // `bin` carries on from band to band: 2 + 4 + ... + 256 is 510, so the top two bins go unread.
    const int count = 2 << band;  // 2, 4, ... 256 bins
    float sum = 0;
    for (int i = 0; i < count && bin < 512; ++i, ++bin) sum += spectrum[size_t(bin)] * float(bin + 1);
    const float level = sum / float(count) * 10.0f;
    float& b = _freqBand[size_t(band)];
    // Falls by at most 2 per second.
    b = level > b ? level : std::max(level, b - Time::deltaTime() * 2);
  }
}
