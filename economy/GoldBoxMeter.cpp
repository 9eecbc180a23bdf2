/*
 * Keeps a stored count of boxes that grows with each play and returns to 0 on payment.
 */
#include "economy/GoldBoxMeter.h"

#include <algorithm>
#include <string>

#include "data/PrefKeys.h"
#include "engine/core/Log.h"

int GoldBoxMeter::Stored() { return std::max(0, PrefKeys::allBoxNum.Get()); }

bool GoldBoxMeter::HasWork(int won) { return won > 0 || Stored() >= maxBoxNum; }

GoldBoxMeter::Fill GoldBoxMeter::Add(int won) {
  Fill f;
  f.old = Stored();
  // A negative `won` adds nothing. With 7 stored, 5 won store 12, uncapped until Paid().
  f.now = f.old + std::max(0, won);
  PrefKeys::allBoxNum.Set(f.now);
  Log::Info("new" + std::to_string(won) + "old" + std::to_string(f.old) + "last" + std::to_string(f.now));
  return f;
}

void GoldBoxMeter::Paid() { PrefKeys::allBoxNum.Set(0); }
