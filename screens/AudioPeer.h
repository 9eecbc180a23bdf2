#pragma once
// Band levels of what an audio source plays: eight bands over its 512-bin spectrum (each
// twice as wide as the one before), read every frame, with a quick rise and slower fall.
// `FreqBand(i)` is band i (0-based) of the newest analyser. Main thread only.
#include <array>

#include "engine/core/Component.h"

class AudioSource;

class AudioPeer : public Component {
 public:
  AudioSource* source = nullptr;
  std::array<float, 8> _freqBand{};
  static float FreqBand(int band);

 protected:
  void Awake() override;
  void Update() override;
};
