#pragma once
// The three sword-slash sounds of a hit: an air swish (noise swept down through a resonant
// band), a short metallic ring and a bite at the very first sample, each variant with its
// own sweep and ring. Mono PCM, deterministic, peak about 0.9, starting loud at sample 0 so a
// hit is heard at once.
#include <cstdint>
#include <string>
#include <vector>

namespace HitSounds {

constexpr int kCount = 3;
constexpr int kRate = 48000;

// Variant 0, 1 or 2 (others are taken modulo 3).
std::vector<float> Render(int variant);
// The resource name the generator writes variant `i` under ("Sound/HitSword1" ...).
std::string ResourceName(int variant);
// Writes mono 16-bit PCM as a WAV file; false when it cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& pcm, int rate = kRate);

}  // namespace HitSounds
