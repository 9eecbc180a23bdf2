#pragma once
// The spectrum analyser of the playing song: every frame it reads 128 spectrum values of
// its audio source's channel 0 (Blackman window) and sums them into eight band levels. The
// latest values belong to the current world and are readable from any scene through
// AudioPeer::_samples() and AudioPeer::_freqBand() (zeros until an analyser runs).
#include <array>

#include "engine/core/Component.h"

class AudioSource;

class AudioPeer : public Component {
 public:
  static constexpr int kSamples = 128;
  static constexpr int kBands = 8;
  using Samples = std::array<float, kSamples>;
  using Bands = std::array<float, kBands>;

  AudioSource* audioSource = nullptr;  // the song's source; its own object's when not set

  static Samples& _samples();
  static Bands& _freqBand();
  // Band `band` of the current world's analyser (0 for a band out of range).
  static float FreqBand(int band);
  // Band b sums samples[k] x (k + 1) over the next 2 x 2^b samples (band 7: 2 more), as
  // far as 128 reach, and divides by the running index after the band, times 10.
  static Bands MakeFrequencyBands(const Samples& samples);

 protected:
  void Start() override;
  void Update() override;
};
