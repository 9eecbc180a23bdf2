/*
 * Passes the multiplied-collection calls straight on to the shared daily counters.
 */
#include "economy/CoinCollections.h"

#include "economy/DailyCount.h"

std::pair<bool, int> CoinCollections::coingetCount() { return DailyCount::Instance()->coingetCount(); }

void CoinCollections::coingetGet() { DailyCount::Instance()->coingetGet(); }
