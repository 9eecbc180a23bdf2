#pragma once
// One seeded source of randomness per world, so that tests are repeatable and two worlds
// never draw from each other's sequence. Every world starts seeded with 12345.
// Main thread only; needs a current world.
#include <cstdint>

class Random {
 public:
  static void InitState(uint32_t seed);
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
};
