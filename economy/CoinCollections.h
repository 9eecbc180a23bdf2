#pragma once
// How many multiplied coin collections the player made today: the seam of the daily counters
// (the result screen asks it before it offers the multiplied collection, and counts one when
// the player takes it). Until the daily counters exist the server date is never known: the
// count reads 100 (so a collection is multiplied by 2) and counting one more does nothing.
#include <utility>

class CoinCollections {
 public:
  // (server date known, multiplied collections today).
  static std::pair<bool, int> coingetCount();
  static void coingetGet();
};
