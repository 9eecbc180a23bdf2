/*
 * Offers to carry on a lost play, for a video or for coins, while a countdown runs. OnEnable
 * resets the state and picks the endless offer, the level offer or a direct end, each a second
 * later. From there every path leads to SetRecover, which refills the health and restarts the
 * music, or to GameOver, which hands over to the results. counting_, StopCountDown and ended_ keep
 * the timer, the buttons and late video answers from acting against each other.
 */
#include "screens/Recover.h"

#include <cmath>

#include "data/FixedData.h"
#include "data/OwnedProducts.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "play/GameCenter.h"
#include "play/RhythmGameController.h"
#include "screens/RewardedVideo.h"

using namespace UIKit;

// GC decides whenever it is set; rhy is asked only without it, and with neither the play counts as
// a level.
bool Recover::Endless() const { return GC ? GC->isWuJin == 1 : (rhy && rhy->IsWuJin() == 1); }

void Recover::Start() {
  for (UILabel* l : coin_label) SetText(l, "-" + std::to_string(buyHpCoinWJ));
}

// The same object serves every showing, so all flags and panels are set afresh and calls still
// pending from an earlier one are cancelled.
void Recover::OnEnable() {
  countDownTime = 6;
  StopCountDown = false;
  oneIn = false;
  ended_ = false;
  Show(noEnoughCoin, false);
  Show(gameOverText, true);
  Show(recoverUI, false);
  for (UILabel* l : coin_label) SetText(l, "-" + std::to_string(buyHpCoinWJ));
  const bool coinsOnly = OwnedProducts::RemoveAwardAd();
  Show(buyBtn_coin_SS, coinsOnly);
  Show(buyBtn_coin_SSS, coinsOnly);
  Show(buyBtn_AD_SS, !coinsOnly);
  Show(buyBtn_AD_SSS, !coinsOnly);
  CancelInvoke();
  const PlayState* s = rhy ? &rhy->state() : nullptr;
  if (Endless()) {
    Log::Info("无尽模式");
    // The countdown starts now although the offer appears a second later, so about 5 of the 6
    // seconds are left to choose in.
    counting_ = true;
    Invoke("SetRecoverUIwj", 1.0f, [this] { SetRecoverUIwj(); });
  } else if (s && (s->has_ss || s->has_sss)) {
    Log::Info("关卡模式");
    counting_ = true;
    Invoke("SetRecoverUI", 1.0f, [this] { SetRecoverUI(); });
  } else {
    Log::Info("直接结算");
    counting_ = false;
    Invoke("GameOver", 1.0f, [this] { GameOver(); });
  }
  Show(countDownLabel ? countDownLabel->gameObject() : nullptr, counting_);
}

void Recover::SetRecoverUI() {
  if (!rhy) return;
  const PlayState& s = rhy->state();
  Show(gameOverText, false);
  Show(recoverUI, true);
  Show(recoverUI, "t", true);
  Show(recoverUI, "WJ", false);
  Show(progressGroup, true);
  if (progress_Slider) progress_Slider->SetValue(s.gameProgress);
  Show(button_ss, s.has_ss);
  Show(button_ss2, !s.has_ss);
  if (s.has_ss) {
    if (ss_Slider) ss_Slider->SetValue(s.ss_BestProgress);
    SetText(SS_Lable, WholeNumber(s.ss_BestProgress * 100) + "%");
  }
  Show(button_sss, s.has_sss);
  Show(button_sss2, !s.has_sss);
  if (s.has_sss) {
    if (sss_Slider) sss_Slider->SetValue(s.sss_BestProgress);
    SetText(SSS_Lable, WholeNumber(s.sss_BestProgress * 100) + "%");
  }
  Show(ss_Slider ? ss_Slider->gameObject() : nullptr, s.has_ss);
  Show(sss_Slider ? sss_Slider->gameObject() : nullptr, s.has_sss);
}

void Recover::SetRecoverUIwj() {
  Show(gameOverText, false);
  Show(recoverUI, true);
  Show(progressGroup, false);
  // Clears what a level offer shown earlier on this object may have left on.
  for (GameObject* g : {button_ss, button_sss, button_ss2, button_sss2}) Show(g, false);
  Show(recoverUI, "t", false);
  Show(recoverUI, "WJ", true);
}

void Recover::Update() {
  SetText(nowCoinLabel, std::to_string(UserData::GetCoinNum()));
  if (!counting_ || ended_) return;
  // The fraction is cut off, so 4.9 reads 4 and the last second reads 0; the clamp keeps a
  // negative rest from showing.
  SetText(countDownLabel, std::to_string(int(std::trunc(std::max(0.0f, countDownTime)))));
  if (countDownTime <= 0 && !oneIn) {
    oneIn = true;
    GameOver();
    CloseUI();
    return;
  }
  if (countDownTime > 0 && !StopCountDown) countDownTime -= Time::deltaTime();
}

void Recover::ReviveByVideo(const std::string& degree) {
  // recoverUI stays hidden for the first second, so a press before the offer is up does nothing.
  if (ended_ || !recoverUI || !recoverUI->activeInHierarchy()) return;
  // Held while the video plays; otherwise the countdown could end the play before the reward
  // arrives.
  StopCountDown = true;
  RewardedVideo::Show(
      "播广告，复活" + degree,
      [this, degree, token = LifeToken()] {
        // A grant that arrives once the play has ended (or the scene is gone) revives nothing.
        if (token.expired() || ended_ || !gameObject()->activeInHierarchy()) return;
        SetRecover(degree);
        CloseUI();
      },
      [this, degree, token = LifeToken()] {
        // Nothing granted: the level offer's countdown runs on; the endless one stays held.
        if (token.expired() || ended_) return;
        if (degree != "WJ") StopCountDown = false;
      });
}

void Recover::ReviveByCoins(const std::string& degree) {
  if (ended_ || !recoverUI || !recoverUI->activeInHierarchy()) return;
  // Having exactly the price is enough. When coins are short the countdown is not held, so the
  // offer can still run out under the notice.
  if (UserData::GetCoinNum() < buyHpCoinWJ) {
    Show(noEnoughCoin, true);
    Replay(noEnoughCoin);
    return;
  }
  UserData::ReduceCounNum(buyHpCoinWJ, Velnor::MyEvent::spend_source::level);
  SetRecover(degree);
  CloseUI();
}

// The countdown and pending calls are stopped first, so that no GameOver can follow a revival.
// Both the maximum and the current health become FixedData::HP, so a larger maximum from before is
// not kept.
void Recover::SetRecover(const std::string& degree) {
  StopCountDown = false;
  counting_ = false;
  CancelInvoke();
  if (!rhy) return;
  rhy->state().AllHP = FixedData::HP;
  rhy->state().hp = FixedData::HP;
  rhy->UpdateHP();
  rhy->PlayMusic2(degree);
  if (Endless()) rhy->StartChangeSpeed();
}

void Recover::GameOver() {
  if (ended_) return;
  // Set before the hand-over, so a second call or a late video grant finds the play ended and
  // MusicEnd runs at most once a showing.
  ended_ = true;
  counting_ = false;
  CancelInvoke();
  Show(gameOverText, false);
  // The result chain comes up in its place.
  CloseUI();
  if (GC) GC->MusicEnd();
}

void Recover::CloseUI() { gameObject()->SetActive(false); }
