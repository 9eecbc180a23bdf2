/*
 * Reads the song's spectrum every frame and reduces it to band levels kept as a service of the
 * current world, which is how other components read them without holding the analyser. Without a
 * source the samples are zeroed, so the bands drop to 0 instead of freezing.
 */
#include "play/AudioPeer.h"

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {
struct Spectrum {
  AudioPeer::Samples samples{};
  AudioPeer::Bands bands{};
};

Spectrum& Current() {
  World& world = World::Current();
  if (Spectrum* s = world.GetService<Spectrum>()) return *s;
  // The world shares ownership, so the returned reference outlives this local pointer.
  auto s = std::make_shared<Spectrum>();
  world.SetService(s);
  return *s;
}
}  // namespace

AudioPeer::Samples& AudioPeer::_samples() { return Current().samples; }
AudioPeer::Bands& AudioPeer::_freqBand() { return Current().bands; }

float AudioPeer::FreqBand(int band) { return band >= 0 && band < kBands ? Current().bands[size_t(band)] : 0.0f; }

AudioPeer::Bands AudioPeer::MakeFrequencyBands(const Samples& samples) {
  Bands bands{};
  int k = 0;
  for (int b = 0; b < kBands; ++b) {
    int n = 2 << b;
    if (b == 7) n += 2;
    float sum = 0;
    for (int j = 0; j < n; ++j) {
      if (k < kSamples) {
        // The weight is the 1-based sample index. Two samples of 0.5 in band 0 give 0.5 + 1.0 =
        // 1.5, then 1.5 / 2 * 10 = 7.5.
        sum += samples[size_t(k)] * float(k + 1);
        ++k;
      }
    }
    bands[size_t(b)] = k > 0 ? sum / float(k) * 10.0f : 0.0f;
  }
  return bands;
}

void AudioPeer::Start() {
  if (!audioSource) audioSource = gameObject()->GetComponent<AudioSource>();
}

void AudioPeer::Update() {
  Spectrum& s = Current();
  if (audioSource) {
    audioSource->GetSpectrumData(s.samples.data(), kSamples, 0, FFTWindow::Blackman);
  } else {
    s.samples.fill(0);
  }
  s.bands = MakeFrequencyBands(s.samples);
}
