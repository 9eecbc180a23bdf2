/*
 * Prepares a play's health, perfect factor, swords and hints, then waits for a start by coins, by
 * a finished video or without a boost. The two boosted ways run buyTwoWay before StartPlay, which
 * hands over to GameCenter. Each way checks started_ first, so a play is started and charged for
 * at most once.
 */
#include "screens/UseSword.h"

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/OwnedProducts.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/RewardedVideo.h"

using namespace UIKit;

namespace {
bool Endless() {
  // The running game's own mode decides; the stored mode counts only while there is no GameCenter.
  GameCenter* c = GameCenter::instance();
  return c ? c->isWuJin == 1 : LevelData::IsWJ() == 1;
}
}  // namespace

void UseSword::Start() {
  // The plain factor and health are set before buyYJ runs, because it may apply the gold sword and
  // double health; set afterwards, they would wipe out an owner's boost.
  SwordPerfectNum = 0.52f;
  FixedData::PerfectNum = 0.52f;
  if (rhy) {
    rhy->state().hp = FixedData::HP;
    rhy->state().AllHP = FixedData::HP;
    rhy->UpdateHP();
  }
  buyHpCoin = 66;
  Show(noEnoughCoin, false);
  for (GameObject* g : s) Show(g, false);
  buyYJ();
  const int song = LevelData::GetNowMusicID();
  if (Endless()) {
    Show(gameObject(), "task/t_WJ", true);
    Show(gameObject(), "task/t_level", false);
  } else {
    const int stars = CSV::GetInstance()->getInt(song, 3);
    // A 2-star song shows s[0] and a 5-star song s[3]. A count below 2 or past the end of the list
    // shows no hint.
    if (stars >= 2 && stars - 2 < int(s.size())) Show(s[size_t(stars - 2)], true);
    Show(gameObject(), "task/t_WJ", false);
    Show(gameObject(), "task/t_level", true);
  }
  SetText(musicName, CSV::GetInstance()->GetName(song));
}

void UseSword::OnEnable() {
  Show(noEnoughCoin, false);
  if (Endless()) {
    GameObject* parent = gameObject()->parent();
    Show(parent, "Level_UI", false);
    Show(parent, "WJ", true);
  }
}

void UseSword::Update() { SetText(nowCoinLabel, std::to_string(UserData::GetCoinNum())); }

void UseSword::buyYJ() {
  if (OwnedProducts::goldSwordGift()) {
    Show(gift, false);
    Show(YJButton, false);
    Show(ymdLabel ? ymdLabel->gameObject() : nullptr, true);
    // This applies the boost without starting, so an owner still has to press a start button.
    buyTwoWay();
  } else {
    Show(gift, true);
    Show(ymdLabel ? ymdLabel->gameObject() : nullptr, false);
  }
}

void UseSword::CoinSword() {
  if (started_) return;
  if (UserData::GetCoinNum() < buyHpCoin) {
    Show(noEnoughCoin, true);
    Replay(noEnoughCoin);
    return;
  }
  // Coins are taken only after the balance check, and before the boost and the start.
  UserData::ReduceCounNum(buyHpCoin, Velnor::MyEvent::spend_source::level);
  if (GameCenter* c = GameCenter::instance()) c->isBuyOnce = true;
  buyTwoWay();
  StartPlay();
  Log::Info("钻石 开局 双倍血");
}

void UseSword::ADSword() {
  Log::Info("使用金剑被调用");
  if (started_) return;
  // The token is captured beside the raw pointer and tested first, since started_ may not be read
  // once the panel is gone.
  RewardedVideo::Show("广告 开局 双倍血", [this, token = LifeToken()] {
    // A grant that arrives after the play started (or the scene went) gives nothing.
    if (token.expired() || started_) return;
    if (GameCenter* c = GameCenter::instance()) c->isBuyOnce = true;
    buyTwoWay();
    StartPlay();
    Log::Info("广告 开局 双倍血");
  });
}

void UseSword::StartPlain() {
  if (!started_) StartPlay();
}

void UseSword::StartPlay() {
  started_ = true;
  if (GameCenter* c = GameCenter::instance()) c->StartGame();
}

void UseSword::buyTwoWay() {
  SetNowSword(1);
  SetDoubleHP();
  PrefKeys::nowBoxColorID.Set(Random::value() > 0.5f ? 1 : 2);
}

void UseSword::SetNowSword(int ID) {
  // All swords are hidden before one is shown, so an ID outside a hand's list leaves that hand
  // empty.
  for (auto* hand : {&sword_L, &sword_R}) {
    for (GameObject* g : *hand) Show(g, false);
    if (ID >= 0 && ID < int(hand->size())) Show((*hand)[size_t(ID)], true);
  }
  // Any ID other than 1 brings back the plain factor kept in SwordPerfectNum.
  FixedData::PerfectNum = ID == 1 ? 0.45f : SwordPerfectNum;
}

void UseSword::SetDoubleHP() {
  // The limit on AllHP makes a second call do nothing, for instance when an owner also takes the
  // offer. Current health is raised by one full HP rather than refilled, so health already lost
  // stays lost.
  if (!rhy || rhy->state().AllHP >= 2 * FixedData::HP) return;
  rhy->state().AllHP = 2 * FixedData::HP;
  rhy->state().hp += FixedData::HP;
  rhy->UpdateHP();
}
