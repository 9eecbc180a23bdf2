#pragma once
// The lottery's spins: up to 3 held (stored within 0..5, read capped at 3), a used spin back
// after 7200 s of server time, also while the game is closed, on the same recovery clock as
// energy ("endGameTime_choujiang", "ExitGameEnergyTime_choujiang"). Created on first use
// through Instance() as "ChoujiangData", which survives scene loads.
//
// A spin's prize is drawn before the wheel turns and kept in "lotteryPending" until it is
// paid (PayPending: when the panel shows the prize, or at the next start of the game when it
// was left mid-spin), so a spin used is never a prize lost nor one paid twice.
// Main thread only.
#include <string>

#include "economy/LocalDateTime.h"
#include "economy/RecoveryClock.h"
#include "engine/core/Component.h"

struct LotteryPrize;

class ChoujiangData : public Component {
 public:
  ChoujiangData();
  static ChoujiangData* Instance();

  static int ChoujiangMax() { return 3; }
  int ChoujiangLeft() const;
  void SetChoujiang(int value);
  // Uses a spin.
  void Choujiang();
  bool IsFull() const { return ChoujiangLeft() > 2; }
  const std::string& ChoujiangHuifuLeft() const { return choujiangTimeStr; }

  // Keeps the drawn prize until it is paid.
  void SetPending(int giftID);
  const LotteryPrize* Pending() const;
  // Pays the prize kept, once: coins (as a gift pack's), or infinite-energy seconds as many
  // minutes as its text shows. False when none was kept.
  bool PayPending();

  // The catch-up against the server time now held.
  void CheckTime();
  void OnLoadNetTime(LocalDateTime nowTime);

  double spanTime = 0;
  std::string choujiangTimeStr;
  bool reg = false;
  int recoverTimeLength() const { return 7200; }
  int surPlusTime() const { return clock_.surPlusTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool isInstance() const;
  void Resume();
  void Leave();
  void OnFocus(bool focused);

  RecoveryClock clock_;
  int subscription_ = 0;
  int focusListener_ = 0;
};
