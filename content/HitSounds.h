#pragma once
// The three sword-slash sounds of a hit: an air swish (noise swept down through a resonant
// band), a soft ring of the blade, a tick and a falling thump in the low mids that gives the
// hit its body, each variant with its own sweep, ring and thump, the top end kept soft. Mono
// PCM, deterministic, peak 0.56 (-5 dBFS, under the music's), starting at sample 0 so a hit is heard
// at once.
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
