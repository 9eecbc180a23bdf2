#include "screens/BuyDoubleHP.h"

#include <string>

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/RewardedVideo.h"

using namespace UIKit;

void BuyDoubleHP::Start() {
  if (rhy) {
    rhy->state().hp = FixedData::HP;
    rhy->state().AllHP = FixedData::HP;
    rhy->UpdateHP();
  }
  buyHpCoin = 50;
  Show(noEnoughCoin, false);
  if (isRecover) return;
  SetText(addHPNum, "+" + std::to_string(FixedData::HP));
  for (GameObject* g : {s1, s2, s3}) Show(g, false);
  int stars = LevelData::GetNowMusicStarNum();
  // The stored copy of the song's star count is written by the song list and the result
  // screen; a play started without either reads the song table itself.
  if (stars <= 0) stars = CSV::GetInstance()->getInt(LevelData::GetNowMusicID(), 3);
  Log::Info("star num: " + std::to_string(stars));
  GameObject* hint = stars == 3 ? s1 : stars == 4 ? s2 : stars == 5 ? s3 : nullptr;
  Show(hint, true);
  // The hints' frame ("task", if the panel has one) is shown only around a hint.
  Show(gameObject(), "task", hint != nullptr);
}

void BuyDoubleHP::OnEnable() {
  Show(noEnoughCoin, false);
  if (isRecover) done_ = false;  // a revive panel sells again each time it comes back
}

void BuyDoubleHP::Update() {
  SetText(nowCoinLabel, std::to_string(UserData::GetCoinNum()));
  if (isRecover && rhy) SetText(PerLabel, WholeNumber(101.0 - double(rhy->state().gameProgress) * 100.0) + "%");
}

void BuyDoubleHP::CoinHp() {
  if (done_) return;
  if (UserData::GetCoinNum() < buyHpCoin) {
    Show(noEnoughCoin, true);
    Replay(noEnoughCoin);
    return;
  }
  UserData::ReduceCounNum(buyHpCoin, Velnor::MyEvent::spend_source::level);
  Grant(isRecover ? "钻石 复活" : "钻石 开局 双倍血");
}

void BuyDoubleHP::ADHP() {
  if (done_) return;
  RewardedVideo::Show(isRecover ? "广告 复活" : "广告 开局 双倍血", [this, token = LifeToken()] {
    // A grant that comes after the panel is gone, or after it already sold, gives nothing.
    if (token.expired() || done_) return;
    Grant(isRecover ? "广告 复活 " : "广告 开局 双倍血");
  });
}

void BuyDoubleHP::Grant(const char* how) {
  done_ = true;
  isRecover ? Refill() : Double();
  Log::Info(how);
}

void BuyDoubleHP::Double() {
  if (rhy && rhy->state().AllHP < 2 * FixedData::HP) {
    rhy->state().AllHP = 2 * FixedData::HP;
    rhy->state().hp += FixedData::HP;
    rhy->UpdateHP();
  }
  if (HPNumParent) HPNumParent->localPosition = doubledNumPosition;
  // The play starts whether or not the health was already doubled: what was paid is used.
  if (GameCenter* c = GameCenter::instance()) c->StartGame();
  Laid(doubledBarScale);
}

void BuyDoubleHP::Refill() {
  if (rhy) {
    rhy->state().AllHP = FixedData::HP;
    rhy->state().hp = FixedData::HP;
    rhy->UpdateHP();
  }
  Laid(refilledBarScale);
}

void BuyDoubleHP::Laid(const Vector3& barScale) {
  if (HPSlider) HPSlider->localScale = barScale;
  for (GameObject* g : close_) Show(g, false);
}

void BuyDoubleHP::CloseUI() { Show(recoverUI, false); }

void BuyDoubleHP::StartPlain() {
  if (done_ || isRecover) return;
  done_ = true;
  if (GameCenter* c = GameCenter::instance()) c->StartGame();
}
