/*
 * Converts between the enum's values and the store's identifiers through one table, read in both
 * directions.
 */
#include "bridges/ProductID.h"

namespace {
// Indexed by the enum's number, so the entries must keep ProductID's order.
const char* const kNames[kProductCount] = {"dim_p1",          "dim_p3",           "remove_award_ad", "remove_all_ad",
                                           "remove_inter_ad", "unlock_all_songs", "buy_golden_sword"};
}

std::string ProductName(ProductID id) {
  const int v = int(id);
  return v >= 0 && v < kProductCount ? kNames[v] : std::to_string(v);
}

std::optional<ProductID> ParseProductID(const std::string& text) {
  for (int v = 0; v < kProductCount; ++v)
    if (text == kNames[v]) return ProductID(v);
  return std::nullopt;
}
