#pragma once
// The energy meter ("TiLi"): at most maxEnergy (20) points, one back every recoverTimeLength
// (360) seconds of server time while below that, also while the game is closed (the catch-up
// when a server time arrives), and "infinite" time during which the meter reads full and
// spending costs nothing. Created on first use through Instance() as "TiliData", which
// survives scene loads.
//
// Every spender and display reads GetEnergyCount(): full during infinite time or once videos
// were removed by purchase, 0 while no server time is held, full for a new player, else the
// stored "TestEnergy" read within 0..maxEnergy (it is stored unclamped). While no server time
// is held the meter stands still and the labels keep their texts ("no net！", "Watting..."
// until the first time of the run). Main thread only.
#include <string>

#include "economy/LocalDateTime.h"
#include "economy/RecoveryClock.h"
#include "engine/core/Component.h"

class TiliData : public Component {
 public:
  TiliData();
  static TiliData* Instance();

  int maxEnergy = 20;
  // Seconds per point; a scene may set another value.
  int recoverTimeLength = 360;
  std::string strTime;
  // The offline span of the last catch-up, in seconds.
  double spanTime = 0;
  bool reged = false;

  const std::string& energyCountTxt() const { return energyCountTxt_; }
  const std::string& timeCountTxt() const { return timeCountTxt_; }
  int surPlusTime() const { return clock_.surPlusTime; }

  int GetEnergyCount() const;
  // Stores `energyCount` as it is; during infinite time never below the effective count.
  void SetEnergyCount(int energyCount);
  bool IsFullEnergy() const { return GetEnergyCount() >= maxEnergy; }
  float WuxianLeft() const;
  // A value of 0 or less stores 0.
  void SetWuxianLeft(float seconds);
  void TiliWuxian(int minutes);

  bool gotNettime() const;
  LocalDateTime calculatedNetNowtime() const;

  // "endGameTime_tili" (the device's clock when none is stored) and "ExitGameEnergyTime_tili".
  LocalDateTime GetEndGameTime() const;
  void SetEndGameTime(LocalDateTime endTime);
  int GetGameOverTime() const;
  void SetGameOverTime(int seconds);

  // "MM:SS" of `longTime` seconds (minutes uncapped: 7500 gives "125:00"), kept in strTime.
  std::string FormatLongToTimeStr(long long longTime);

  // The offline catch-up against the server time now held.
  void CheckTime();
  void OnLoadNetTime(LocalDateTime nowTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool isInstance() const;
  void Resume();
  void Leave();
  void CalcTimer();
  void OnFocus(bool focused);

  std::string energyCountTxt_;
  std::string timeCountTxt_;
  // The recovery clock, shared in kind with the lottery's spins.
  RecoveryClock clock_;
  int subscription_ = 0;
  int focusListener_ = 0;
};
