/*
 * Runs the meter from its old fill to its new one, then either offers the way on or opens the big
 * box. OnEnable() adds the play's boxes and chooses the path; Update() moves the slider and, once
 * it has arrived, sets isIn2 and does no more. A full meter leads to OpenBigBox(), and the reward
 * buttons go through coinReward() to Pay(), with SetNextStep() two seconds after the press. The
 * plain and the doubled way share paid_, so one activation pays at most once.
 */
#include "screens/GoldBoxUI.h"

#include <algorithm>
#include <cmath>

#include "data/OwnedProducts.h"
#include "data/UserData.h"
#include "economy/GoldBoxMeter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISlider.h"
#include "play/GameCenter.h"
#include "play/PlayState.h"
#include "screens/RewardedVideo.h"

using UIKit::Show;

void GoldBoxUI::Start() {
  Show(bigBox, false);
  Show(BtnOK, false);
  Show(needText, false);
  Show(BoxRewardParent, false);
  Show(boxsUI, true);
  if (CoinNumLable) CoinNumLable->SetText(std::to_string(UserData::GetCoinNum()));
}

// Drops a scheduled box opening or step change, so that neither fires on a panel already hidden.
void GoldBoxUI::OnDisable() { CancelInvoke(); }

void GoldBoxUI::OnEnable() {
  CancelInvoke();
  time1 = 1;
  isIn = isIn2 = paid_ = false;
  // The play's gold notes (without a play, as set on the panel).
  if (GameCenter* center = GameCenter::instance()) nowBoxNum = center->state().nowBoxNum;
  if (!GoldBoxMeter::HasWork(nowBoxNum)) {
    // Scheduled, not called directly, because SetNextStep() deactivates the very object that is
    // being enabled here.
    Invoke("SetNextStep", 0, [this] { SetNextStep(); });
    return;
  }
  const GoldBoxMeter::Fill fill = GoldBoxMeter::Add(nowBoxNum);
  allBoxNumOld = fill.old;
  allBoxNumNow = fill.now;
  if (!waits) {
    // Nobody to open the box: the boxes are kept, and a full meter waits for a step that can.
    Invoke("SetNextStep", 0, [this] { SetNextStep(); });
    return;
  }
  // The 0.1 per box fits a maxBoxNum of 10; here and in Update() it has to change together with
  // that constant.
  SliderPercess = float(allBoxNumOld) * 0.1f;
  if (boxNumSlider) boxNumSlider->SetValue(std::min(1.0f, float(allBoxNumOld) / maxBoxNum));
  if (needBoxLabel) needBoxLabel->SetText(std::to_string(std::max(0, maxBoxNum - allBoxNumNow)));
  if (nowBoxLabel) nowBoxLabel->SetText(std::to_string(std::min(allBoxNumOld, maxBoxNum)));
  if (OwnedProducts::RemoveAwardAd()) {
    Show(getBtn, false);
    Show(videoPic, false);
  }
}

void GoldBoxUI::Update() {
  if (!waits || isIn2) return;
  time1 -= Time::deltaTime();
  // Capped at a full slider: from 7 boxes to 12 it runs from 0.7 to 1.0, which at 0.3 a second
  // takes about one second after the initial wait.
  const float target = float(std::min(allBoxNumNow, maxBoxNum)) * 0.1f;
  if (SliderPercess < target - 1e-4f) {
    if (time1 > 0) return;
    if (!isIn) {
      isIn = true;
      if (Clips) Clips->Play();
    }
    SliderPercess = std::min(target, SliderPercess + 0.3f * Time::deltaTime());
    if (boxNumSlider) boxNumSlider->SetValue(SliderPercess);
    // The small addition keeps a fill that float rounding leaves just under a whole box from
    // showing one box too few.
    if (nowBoxLabel) nowBoxLabel->SetText(std::to_string(int(std::floor(SliderPercess * 10 + 1e-3f))));
    return;
  }
  // Set before anything is scheduled, so later frames return early and OpenBigBox() is not queued
  // again.
  isIn2 = true;
  if (Clips) Clips->Stop();
  if (allBoxNumNow >= maxBoxNum) {
    Invoke("OpenBigBox", 1.0f, [this] { OpenBigBox(); });
  } else {
    Show(BtnOK, true);
    Show(needText, true);
  }
}

void GoldBoxUI::OpenBigBox() {
  Show(needText, false);
  Show(boxsUI, false);
  Show(bigBox, true);
}

void GoldBoxUI::OpenReward() {
  Show(bigBox, false);
  Show(BoxRewardParent, true);
  Show(textTitle, false);
  for (GameObject* g : BoxReward) Show(g, false);
  if (!BoxReward.empty()) Show(BoxReward.front(), true);
  Id = 0;
  num = Random::Range(20, 40);
  if (getNumLable) getNumLable->SetText(std::to_string(num));
}

void GoldBoxUI::PlayShow() {
  Show(showReward, true);
  if (showReward) {
    if (Animation* a = showReward->GetComponent<Animation>()) a->Play();
    if (AudioSource* s = showReward->GetComponent<AudioSource>()) s->Play();
  }
}

void GoldBoxUI::GetReward() {
  Show(getBtn, false);
  Show(getDoubleBtn, false);
  PlayShow();
  coinReward(1);
}

void GoldBoxUI::GetRewardDouble() {
  Show(getBtn, false);
  Show(getDoubleBtn, false);
  PlayShow();
  coinReward(2);
}

void GoldBoxUI::Pay(int coins) {
  if (paid_) return;
  // Set before paying; a second call then neither adds coins nor clears the meter again.
  paid_ = true;
  UserData::AddCoinNum(coins, Velnor::MyEvent::gain_source::libao);
  GoldBoxMeter::Paid();
  if (CoinNumLable) CoinNumLable->SetText(std::to_string(UserData::GetCoinNum()));
}

void GoldBoxUI::coinReward(int i) {
  if (i == 2)
    GetCoin();
  else
    Pay(num);
  if (CoinNumLable) CoinNumLable->SetText(std::to_string(UserData::GetCoinNum()));
  Invoke("SetNextStep", 2.0f, [this] { SetNextStep(); });
}

void GoldBoxUI::GetCoin() {
  Log::Info("播广告，钻石翻倍");
  auto life = LifeToken();
  RewardedVideo::Show(
      "播广告，钻石翻倍",
      [this, life] {
        // The amount and paid_ live in the component, so without it nothing is paid and
        // GoldBoxMeter::Paid() is not reached.
        if (life.expired()) return;
        // Doubled in place so that the label and the payout agree: a drawn 25 shows and pays 50.
        num *= 2;
        if (getNumLable) getNumLable->SetText(std::to_string(num));
        Pay(num);
        if (showReward)
          if (AudioSource* s = showReward->GetComponent<AudioSource>()) s->Play();
      },
      [this, life] {
        // No video (none ready, or closed early): the plain reward, once.
        if (!life.expired()) Pay(num);
      });
}

void GoldBoxUI::SetNextStep() {
  Show(puzzleUI, true);
  gameObject()->SetActive(false);
}
