/*
 * Polls the current song every frame and derives from it the price, the lock state and which
 * buttons show; the button handlers then act on those values. Each start goes through StartGame to
 * PlayGame, directly for an unlocked song and after a rewarded video for a locked one. PlayGame
 * raises the per-world start flag, which blocks further starts until the next Start of this panel
 * clears it.
 */
#include "screens/StartGameButtons.h"

#include <cmath>

#include "data/CSV.h"
#include "data/FixedData.h"
#include "data/LevelData.h"
#include "data/PerWorld.h"
#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "economy/EnergyJudge.h"
#include "economy/TiliData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "play/GameCenter.h"
#include "screens/CoverPictures.h"
#include "screens/RewardedVideo.h"

using namespace UIKit;

namespace {
PerWorld<bool> gIntoGame{false};
}

bool StartGameButtons::isIntoGame() { return gIntoGame; }
void StartGameButtons::SetIntoGame(bool value) { gIntoGame = value; }

// The product is cut to whole coins: with a base price of 25, song 7 would cost 37 (37.5 cut),
// song 25 75 and song 31 87.
int StartGameButtons::Price(int n) {
  // Factor 1.0 for songs 1-5, 1.5 for 6-10, 2.0 for 11-15, 2.5 for 16-20, then +0.5 per ten
  // songs from 21-30 (3.0) on, up to 11.5 from song 191.
  float factor;
  if (n <= 5)
    factor = 1.0f;
  else if (n <= 10)
    factor = 1.5f;
  else if (n <= 15)
    factor = 2.0f;
  else if (n <= 20)
    factor = 2.5f;
  else
    factor = std::min(11.5f, 3.0f + 0.5f * float((n - 21) / 10));
  return int(factor * float(int32_t(FixedData::BuySongCoin)));
}

void StartGameButtons::Start() {
  // The flag lives outside the component, so without this a return to the menu would find it still
  // set and ignore every start.
  SetIntoGame(false);
  if (GameObject* tili = GameObject::Find("UI Root/Top/TiLi")) energyDisplay_ = tili->GetComponent<EnergyJudge>();
  Show(unlockEff, false);
  if (!PrefKeys::isFirstPlayed.Has()) PrefKeys::isFirstPlayed.Set(0);
  if (PrefKeys::isFirstPlayed.Get() == 0) {
    Log::Info("first entry: the tutorial play");
    GameCenter::LoadGameScene();
  }
  Show(loadingUI, false);
  if (!PrefKeys::isFirstLiBao.Has()) PrefKeys::isFirstLiBao.Set(0);
  Show(firstLiBao, PrefKeys::isFirstLiBao.Get() != 1);
  if (PrefKeys::RemoveAwardAd.Get() == 1)
    for (GameObject* v : GameObject::FindGameObjectsWithTag("video")) v->SetActive(false);
  // The first song past the open range: a limit of 75 gives 76.
  NoneLevelNum = FixedData::MAXLevelCanOpen() + 1;
}

void StartGameButtons::Update() {
  musicID = LevelData::GetNowMusicID();
  isUnLock = LevelData::GetNowMusicUnlocked() == 1;
  CoinNumNeed = Price(musicID);
  SetText(CoinNumNeedLable, std::to_string(CoinNumNeed));
  if (UserData::MaxCanTryLevel() < musicID) {
    SetOpen(false);
  } else {
    SetOpen(true);
    // SetOpen(true) has just switched on all the buttons, so the choice by lock state must come
    // after it, or a locked song would also offer play and endless.
    Show(tryPlayBtn, !isUnLock);
    Show(buyBtn ? buyBtn->parent() : nullptr, !isUnLock);
    Show(playBtn, isUnLock);
    Show(wjBtn, isUnLock);
  }
  if (PrefKeys::RemoveAwardAd.Get() == 1)
    for (GameObject* v : GameObject::FindGameObjectsWithTag("video")) v->SetActive(false);
  if (!open_ && StartNumTween) {
    pulse_ += Time::deltaTime();
    // The number swings between 0.94 and 1.06 of its size, about once a second.
    const float s = 1.0f + 0.06f * std::sin(pulse_ * 6.0f);
    StartNumTween->transform().localScale = {s, s, 1};
  }
}

// Runs every frame from Update, so only a real change from open to closed restarts the pulse.
void StartGameButtons::SetOpen(bool isOpen) {
  const bool changed = open_ != isOpen;
  open_ = isOpen;
  for (GameObject* g : {rankUI, SpeedControler, playBtn, tryPlayBtn, buyBtn, wjBtn, difficultyPanel}) Show(g, isOpen);
  // Update shows this parent for locked songs but leaves it alone when the panel is closed, so it
  // has to be hidden here.
  if (buyBtn && !isOpen) Show(buyBtn->parent(), false);
  if (UICollider* c = GetComponent<UICollider>()) c->SetEnabled(isOpen);
  Show(openTips, !isOpen);
  if (StartNumTween) {
    if (isOpen) {
      StartNumTween->transform().localScale = {1, 1, 1};
      StartNumTween->color = {1, 0.95f, 0.64f, 1};
    } else if (changed) {
      pulse_ = 0;
    }
  }
  const int max = UserData::MaxCanTryLevel();
  // The star count comes from the row of the first song the player cannot try yet, not from the
  // song on display.
  if (max + 1 <= 152) SetText(openTips, "num", std::to_string(CSV::GetInstance()->getInt(max + 1, 8)));
  // Songs from 76 on never open: they say that more songs come later, whatever the open range.
  if (musicID >= NoneLevelNum) {
    Show(openTips, false);
    Show(waitOpenTip, true);
  } else {
    Show(waitOpenTip, false);
  }
}

void StartGameButtons::StartGame() {
  if (isIntoGame()) return;
  LevelData::SetWJ(0);
  SetText(LevelOrWJ, "Into Level");
  TiliData* tili = TiliData::Instance();
  if (tili->GetEnergyCount() < kEnergyPerStart) {
    if (buyTiLi) {
      buyTiLi->SetActive(true);
      Replay(buyTiLi);
    }
    return;
  }
  // Trial plays cost no energy.
  if (!isUnLock) {
    PlayADPlayGame();
  } else {
    PlayGame();
    // PlayGame only schedules the load, so the energy is taken well before the scene changes.
    tili->SetEnergyCount(tili->GetEnergyCount() - kEnergyPerStart);
  }
  if (coverPic)
    if (UITexture* t = coverPic->GetComponent<UITexture>()) {
      // The centred song's cover is decoded already (its list item shows it).
      const std::string cover = "Cover/" + CSV::GetInstance()->getString(musicID, 2);
      if (std::shared_ptr<Texture> tex = CoverPictures::Peek(cover))
        t->SetTexture(tex);
      else
        t->Load(cover);
    }
}

void StartGameButtons::StartWJ() {
  // StartGame has the same guard, but the lines after it here would still run and turn a level
  // start already under way into an endless one.
  if (isIntoGame()) return;
  StartGame();
  // StartGame sets level mode and its caption, so the endless values must follow it. They are in
  // time because the scene loads no sooner than 4 seconds after PlayGame.
  SetText(LevelOrWJ, "Into endless");
  LevelData::SetWJ(1);
}

void StartGameButtons::PlayADPlayGame() {
  Log::Info("播广告,试玩游戏！");
  RewardedVideo::Show("播广告,试玩游戏！", [this, token = LifeToken()] {
    if (!token.expired()) PlayGame();
  });
}

void StartGameButtons::PlayGame() {
  // Set before the 4 second wait, so a second press cannot schedule another load.
  SetIntoGame(true);
  if (playloading) World::Current().SendMessage(playloading->name(), "OnClick", "");
  Invoke("LoadLevel", 4.0f, [this] { LoadLevel(); });
}

void StartGameButtons::LoadLevel() { GameCenter::LoadGameScene(); }

void StartGameButtons::BuyMusic() {
  if (isUnLock) return;
  if (UserData::GetCoinNum() < CoinNumNeed) {
    Show(noCoinShow, true);
    Replay(noCoinShow);
    // A repeated press drops the earlier timer, giving the message its full 1.5 seconds again.
    CancelInvoke("HideNoCoin");
    Invoke("HideNoCoin", 1.5f, [this] { Show(noCoinShow, false); });
    return;
  }
  UserData::ReduceCounNum(CoinNumNeed, Velnor::MyEvent::spend_source::unlock);
  LevelData::SetMusicUnlocked(musicID, 1);
  // Set at once rather than at the next Update, so a second press in the same frame cannot pay
  // twice.
  isUnLock = true;
  Show(unlockEff, true);
  Replay(unlockEff);
  Log::Info("解锁成功，并且成功购买");
}
