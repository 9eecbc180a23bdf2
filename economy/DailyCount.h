#pragma once
// The daily counters: "libao" (the coin shop's gift videos) and "coinget" (the result
// screen's multiplied collections), each kept with the server day it counts, "y-m-d" without
// leading zeros (2024-3-7). A count answered on another day starts again from 0. Created on
// first use through Instance() as "DailyCount", which survives scene loads. The day is the
// server clock's, which never goes back (a clock moved back does not start a fresh day).
// Main thread only.
#include <string>
#include <utility>

#include "engine/core/Component.h"

class DailyCount : public Component {
 public:
  static DailyCount* Instance();

  // (a server time held, today's count); (false, 100) without a time, storing nothing.
  std::pair<bool, int> libaoGetCount();
  // Counts one more for today (the day of the last time held, when none is held now).
  void libaoGet();
  std::pair<bool, int> coingetCount();
  void coingetGet();

  std::string nowdaystr() const;

 protected:
  void Awake() override;
};
