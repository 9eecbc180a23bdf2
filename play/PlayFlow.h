#pragma once
// What the play core asks of the manager of the play as a whole (GameCenter implements it):
// the mode of this play, the listeners of its start, and the ways a play ends. The
// controller and the lanes reach the manager through this, so they never include it.
#include <functional>
#include <string>

class PlayFlow {
 public:
  virtual ~PlayFlow() = default;

  // 1 in endless mode, else 0.
  virtual int IsWuJin() const = 0;
  // A boost was bought for this play (it also grants the alternative colours).
  virtual bool IsBuyOnce() const = 0;
  // `listener` runs when play starts.
  virtual void AddStartListener(std::function<void()> listener) = 0;

  // The song reached its end on an unlocked song: store the result, then the result screen.
  virtual void InTheEnd() = 0;
  // A trial play ended (song end or out of health).
  virtual void InTheEndAD() = 0;
  // The play scene loads again shortly (a failed tutorial).
  virtual void ReLoad() = 0;
  // The main menu, now.
  virtual void ReturnToMainNow() = 0;
  // This play is over without a result of its own (a tutorial): whoever waits for the end of
  // a play is told.
  virtual void PlayEnded() = 0;
  // The play cannot run (its chart is missing or broken): nothing is judged or stored, and
  // the main menu follows after a moment. `reason` is shown to the player.
  virtual void RefusePlay(const std::string& reason) = 0;
};
