#pragma once
// Game-wide constants and the two level limits, on a scene component whose start sets them.
// The values belong to the current World (PerWorld), so every world, and every test, starts
// from the same values. Main thread only.
#include <cstdint>

#include "data/PerWorld.h"
#include "engine/core/Component.h"

class FixedData : public Component {
 public:
  // Health points at the start of a play; the double-health boost adds as much again. Set to 6
  // when a FixedData object starts (and 6 before that too).
  static inline PerWorld<int32_t> HP{6};
  // Energy capacity, and the amount one energy purchase brings.
  static constexpr int32_t TiLiNum = 20;
  // Base price of a song in coins. Set to 60 when a FixedData object starts (and 60 before).
  static inline PerWorld<int32_t> BuySongCoin{60};
  // Boundary between perfect and great, as a fraction of the hit window. 0 until the pre-play
  // panel sets it at the start of every play (0.52, or 0.45 with the gold sword).
  static inline PerWorld<float> PerfectNum{0.0f};
  // The store's "UnlockAllSongs" (1 when the all-songs purchase is owned), read when a FixedData
  // object starts.
  static inline PerWorld<int32_t> IsF{0};

  // The highest song number open to a new player (UserData::MaxCanTryLevel's default): 75 when
  // the store's "UnlockAllSongs" is 1, else 15. Read from the store at each use.
  static int32_t FristOpenLevel();
  // Trial plays that unlock song n (for songs unlocked by trial plays): 1 for songs 1-10, 2 for
  // 11-59, 3 from 60.
  static int32_t TrialPlaysNeeded(int32_t n) { return n <= 10 ? 1 : n < 60 ? 2 : 3; }
  // The highest song number that can ever be opened.
  static int32_t MAXLevelCanOpen() { return 75; }

 protected:
  void Start() override;
};
