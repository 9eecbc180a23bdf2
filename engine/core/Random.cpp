/*
 * Draws numbers from a generator held as a service of the current world, so integer and float
 * draws advance one shared sequence.
 */
#include "engine/core/Random.h"

#include <random>

#include "engine/core/WorldService.h"

namespace {
// The current world's generator.
struct RandomState {
  std::mt19937 engine{12345u};
};

std::mt19937& Engine() { return WorldService<RandomState>().engine; }
}  // namespace

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range takes no draw, so the sequence does not move.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the -1: Range(0, 3) can give 0, 1 or 2.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 bits of a draw mapped onto [0, 1] with both ends reachable.
  const uint32_t bits = Engine()() >> 8;
  const float t = float(bits) / float((1u << 24) - 1u);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::value() { return Range(0.0f, 1.0f); }
