/*
 * Sells energy for coins or for one rewarded video and decides what the panel shows. Each purchase
 * passes the same gates in order, a full meter first and then a missing server time, and a refusal
 * replays a tip instead of taking anything. ShowOffers swaps the offers for the no-time tip, and
 * NoTime guards the purchases themselves.
 */
#include "screens/BuyTiLi.h"

#include "data/FixedData.h"
#include "data/UserData.h"
#include "economy/EnergyJudge.h"
#include "economy/MyNetTimer.h"
#include "economy/TiliData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIKit.h"
#include "screens/RewardedVideo.h"

using UIKit::Show;

void BuyTiLi::Awake() {
  if (!comp)
    if (GameObject* tili = GameObject::Find("UI Root/Top/TiLi")) comp = tili->GetComponent<EnergyJudge>();
}

void BuyTiLi::Start() {
  // Lets OnEnable tell the showing before this first hide from later ones; only later ones ask for
  // the time again.
  started_ = true;
  gameObject()->SetActive(false);
}

void BuyTiLi::OnEnable() {
  Show(TLFull, false);
  Show(noEnoughCoin, false);
  ShowOffers();
  // Shown without a server time: ask once more, so that a player back online can buy.
  if (started_ && !MyNetTimer::Instance()->gotNettime()) MyNetTimer::Instance()->getServerTime();
}

// Polled each frame, so a server time that arrives while the panel is open brings the offers up
// without reopening it.
void BuyTiLi::Update() { ShowOffers(); }

void BuyTiLi::ShowOffers() {
  const bool got = MyNetTimer::Instance()->gotNettime();
  Show(offers, got);
  Show(noTimeTip, !got);
}

bool BuyTiLi::NoTime() {
  if (MyNetTimer::Instance()->gotNettime()) return false;
  ShowTip(noTimeTip);
  return true;
}

void BuyTiLi::ShowTip(GameObject* tip) {
  if (!tip) return;
  tip->SetActive(true);
  UIKit::Replay(tip);
}

void BuyTiLi::CoinAddTL(int useCoinNum, int AddTLNum) {
  TiliData* tili = TiliData::Instance();
  if (TLFull && tili->GetEnergyCount() >= FixedData::TiLiNum) {
    ShowTip(TLFull);
    return;
  }
  // Must stay ahead of ReduceCounNum, so a refused purchase costs no coins.
  if (NoTime()) return;
  if (UserData::GetCoinNum() >= useCoinNum) {
    UserData::ReduceCounNum(useCoinNum, Velnor::MyEvent::spend_source::tili);
    tili->SetEnergyCount(tili->GetEnergyCount() + AddTLNum);
    if (name() == "buyTiLi") Invoke("CloseTiLiUI", 0.5f, [this] { CloseTiLiUI(); });
  } else {
    ShowTip(noEnoughCoin);
  }
}

void BuyTiLi::ADAddTL() {
  TiliData* tili = TiliData::Instance();
  if (tili->GetEnergyCount() >= FixedData::TiLiNum) {
    ShowTip(TLFull);
    return;
  }
  if (NoTime()) return;
  Log::Info("播广告，加体力");
  RewardedVideo::Show("体力", [this, token = LifeToken()] {
    // The panel may be destroyed while the video plays, so the token is checked before any member
    // is touched. The energy count is then read afresh, because it may have changed since the
    // button was pressed.
    if (token.expired()) return;
    TiliData* t = TiliData::Instance();
    t->SetEnergyCount(t->GetEnergyCount() + FixedData::TiLiNum);
    if (name() == "buyTiLi") CloseTiLiUI();
  });
}

void BuyTiLi::CloseTiLiUI() { gameObject()->SetActive(false); }
