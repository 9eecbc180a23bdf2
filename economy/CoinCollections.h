#pragma once
// How many multiplied coin collections the player made today: the daily counters' "coinget"
// pair (DailyCount), which the result screen asks before it offers the multiplied collection
// (20, 15, then 10 coins for a full play) and counts one on when the player takes it. Without
// a server time the count reads 100, so a collection is multiplied by 2.
#include <utility>

class CoinCollections {
 public:
  // (server date known, multiplied collections today).
  static std::pair<bool, int> coingetCount();
  static void coingetGet();
};
