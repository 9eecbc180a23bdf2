#include "economy/CoinCollections.h"

std::pair<bool, int> CoinCollections::coingetCount() { return {false, 100}; }

void CoinCollections::coingetGet() {}
