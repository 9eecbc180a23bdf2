#pragma once
// The analytics front's start-up object, made first thing in the start scene (its object
// survives scene loads; Inst() is the last one made). When it wakes it logs the application's
// version, runs the first-start check of the store, fills the saved data's coin hooks with the
// "gem_gain" and "gem_spend" events and the analytics hooks (data/AnalyticsHooks.h) with the
// rest of the events, and starts MyEventManager.
//
// The first-start check: a store without "isZhengShiBan" is wiped only when it holds no player
// progress (no coins, unlocks, records, purchases, tutorial or selection); a store with
// progress is kept whole. Either way "isZhengShiBan" = 1 is stored, and after a wipe the saved
// data's caches are cleared and the player's consent of this start is kept. The event
// operations here (OnGameStart, OnGameOver, OnLevelStart, OnLevelEnd, AgentEvent) send nothing.
// Main thread only.
#include <string>

#include "engine/core/Component.h"

class AnalyticsAgent : public Component {
 public:
  static AnalyticsAgent* Inst();

  // Runs the first-start check now; true when it wiped the store.
  static bool FirstStartCheck();
  // Whether the store holds any of the progress keys.
  static bool HoldsProgress();
  // Points the saved data's coin hooks and the analytics hooks at the events (each one that is
  // not set yet).
  static void FillHooks();

  void OnGameStart() {}
  void OnGameOver() {}
  void OnLevelStart(int) {}
  void OnLevelEnd(int) {}
  static void AgentEvent(const std::string&) {}

 protected:
  void Awake() override;
};
