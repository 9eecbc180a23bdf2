#pragma once
// The energy buy panel ("buyTiLi"): points for coins (coinAddTL_1: 3 for 10, coinAddTL_2: 6
// for nothing, CoinAddFullTL: 30 for 90) or a full meter for one rewarded video (ADAddTL). A
// full meter shows the TLFull tip and takes nothing; too few coins show noEnoughCoin. Points
// above the maximum are stored but read as the maximum. While no server time is held the
// meter reads 0 and would forget what was bought, so the panel shows noTimeTip (the time could
// not be read) instead of its offers, the offers do nothing, and showing the panel asks for
// the time once more. The panel hides itself when it first starts. Main thread only.
#include "engine/core/Component.h"

class EnergyJudge;
class GameObject;

class BuyTiLi : public Component {
 public:
  GameObject* noEnoughCoin = nullptr;  // optional
  GameObject* TLFull = nullptr;
  // What the panel offers, and the tip shown instead while no server time is held.
  GameObject* offers = nullptr;
  GameObject* noTimeTip = nullptr;
  EnergyJudge* comp = nullptr;

  void coinAddTL_1() { CoinAddTL(10, 3); }
  void coinAddTL_2() { CoinAddTL(0, 6); }
  void CoinAddFullTL() { CoinAddTL(90, 30); }
  void CoinAddTL(int useCoinNum, int AddTLNum);
  void ADAddTL();
  void TimeTL(int TLTime) { (void)TLTime; }
  void CloseTiLiUI();

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  bool NoTime();
  void ShowTip(GameObject* tip);
  void ShowOffers();
  bool started_ = false;
};
