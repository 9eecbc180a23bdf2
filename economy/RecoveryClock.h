#pragma once
// A count that comes back one unit every `period` seconds of server time while it is below
// `cap`, also while the game is closed: the one clock of the energy meter (TiliData: 360 s,
// 20) and of the lottery's spins (ChoujiangData: 7200 s, 3). Its owner hands it the count's
// reader and writer and the two keys it saves to: the server time of the last save and the
// countdown (seconds to the next unit) then.
//
// CatchUp(now), when a server time arrives: the whole seconds a since the last save pay
// a / period units; below the cap the saved countdown is carried on, less the remainder,
// and a countdown that ran out in the remainder pays one more. A span that runs backwards
// pays and takes nothing; a saved time later than the latest server time seen raises that
// time (the clock was moved back), so every clock stands still until it is passed. The
// countdown is always within 1..period, and what was caught up is saved at once, so a second
// catch-up never pays the same span again.
//
// Tick(dt), once a frame while a server time is held: the countdown drops by one each whole
// second of unscaled frame time (the part above a second is dropped) and pays a unit when it
// runs out; it stands still while the server time is held back. SaveIfDue() saves the two
// clocks at most once a game-clock second. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "data/Pref.h"
#include "economy/LocalDateTime.h"

class RecoveryClock {
 public:
  enum class Step { Full, Waiting, Ticked };

  RecoveryClock(const Pref<std::string>& endTimeKey, const Pref<int32_t>& countdownKey, std::function<int()> count,
                std::function<void(int)> store);

  // The span of the catch-up, in seconds (negative when it ran backwards).
  double CatchUp(LocalDateTime now, int period, int cap);
  // Full: at or above the cap (the countdown is reset to a period); Waiting: below it, no
  // whole second yet (or held back); Ticked: the countdown moved (and may have paid).
  Step Tick(float unscaledDelta, int period, int cap);
  void SaveIfDue();
  void Save();

  // The saved server time, or the device's clock when none is stored.
  LocalDateTime EndTime() const;
  int SavedCountdown() const { return countdownKey_->Get(); }

  int surPlusTime = 0;
  // The countdown as the last tick left it, before a unit paid restarted it: what its text shows.
  int shown = 0;
  float timer = 0;
  // Game clock at the last save.
  float lastSave = 0;

 private:
  const Pref<std::string>* endTimeKey_;
  const Pref<int32_t>* countdownKey_;
  std::function<int()> count_;
  std::function<void(int)> store_;
};
