/*
 * Takes one prize draw from the button to the payout. CJ() asks for a video, whose callback calls
 * Rot(); that uses up a draw, picks the prize, stores it as pending and starts the wheel. Update()
 * sees the wheel at rest, opens the popup and schedules OpenBtn(), which pays the pending prize.
 * isTry covers the spin and paying_ the popup, so isBusy() holds off new draws and closing
 * throughout.
 */
#include "screens/LotteryMe.h"

#include <string>

#include "data/AnalyticsHooks.h"
#include "economy/ChoujiangData.h"
#include "economy/LotteryDraw.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITweener.h"
#include "screens/DialRotate.h"
#include "screens/RewardedVideo.h"

using UIKit::Show;

// A missing dial counts as idle, which leaves the two flags to decide.
bool LotteryMe::isBusy() const { return isTry || paying_ || (dial && !dial->isIdle()); }

void LotteryMe::OnEnable() {
  // Only a wheel at rest gets a random angle; a change during a spin would disturb its way to the
  // drawn prize.
  if (dial && dial->isIdle() && !isBusy()) dial->SetAngle(float(Random::Range(0, 360)));
}

void LotteryMe::Start() {
  isTry = false;
  ChoujiangData* data = ChoujiangData::Instance();
  // A prize drawn by a spin that never reached its popup (the game quit mid-spin).
  data->PayPending();
  leftTimes = data->ChoujiangLeft();
  if (leftTimesLabel) leftTimesLabel->SetText(std::to_string(leftTimes));
  Show(GetMenu, false);
}

void LotteryMe::CJ() {
  AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("ChouJiang_Press"));
  if (isBusy()) return;
  if (ChoujiangData::Instance()->ChoujiangLeft() <= 0) return;
  Log::Info("播广告，抽个奖22222");
  auto life = LifeToken();
  RewardedVideo::ShowAlways("播广告，抽个奖", [this, life] {
    // Checked again, as a spin may have begun between the press and the end of the video.
    if (life.expired() || isBusy()) return;
    Rot();
    AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("ChouJiang_finish"));
  });
}

void LotteryMe::Rot() {
  ChoujiangData* data = ChoujiangData::Instance();
  if (data->ChoujiangLeft() <= 0) return;
  data->Choujiang();
  GetResult();
  // Stored before the wheel starts, so a game quit mid-spin leaves the prize for Start() to pay.
  data->SetPending(giftID);
  if (dial) dial->StartQuan(tarAngle);
  isTry = true;
  if (reWardLabel) reWardLabel->SetText(reWardT);
  Show(L_Button, false);
  Show(coin, reWardID == 1);
  Show(TL, reWardID == 2);
}

void LotteryMe::GetResult() {
  const LotteryResult r = LotteryDraw::Draw();
  randomNum = r.randomNum;
  tarAngle = r.tarAngle;
  giftID = r.prize->giftID;
  nowDegree = r.prize->nowDegree;
  reWardID = r.prize->reWardID;
  TypeNum = r.prize->TypeNum;
  reWardT = r.prize->reWardT;
}

void LotteryMe::SetDegree() {
  if (degreeNum) degreeNum->SetText(LotteryDraw::DegreeTitle(nowDegree));
}

void LotteryMe::Update() {
  ChoujiangData* data = ChoujiangData::Instance();
  leftTimes = data->ChoujiangLeft();
  const bool idle = !dial || dial->isIdle();
  if (leftTimes == 0) {
    Show(L_Button, false);
    if (leftTimesLabel) leftTimesLabel->gameObject()->SetActive(false);
  } else {
    if (leftTimesLabel) {
      leftTimesLabel->gameObject()->SetActive(true);
      leftTimesLabel->SetText(std::to_string(leftTimes));
    }
    // After a spin the button waits for OpenBtn() to clear paying_, not just for the wheel to
    // stop.
    if (idle && !isBusy()) Show(L_Button, true);
  }
  if (leftTimes >= ChoujiangData::ChoujiangMax()) {
    Show(Djs, false);
  } else {
    Show(Djs, true);
    if (DjsLabel) DjsLabel->SetText(data->choujiangTimeStr);
  }
  if (isBusy()) Show(closeBtn, false);
  if (idle && isTry) {
    isTry = false;
    // Set in the same step that clears isTry, so isBusy() has no gap between spin and popup.
    paying_ = true;
    SetDegree();
    Show(YDJText, false);
    Show(GetMenu, true);
    if (getAnm) {
      getAnm->ResetToBeginning();
      getAnm->PlayForward();
    }
    Invoke("OpenBtn", 2.5f, [this] { OpenBtn(); });
  }
  if (Input::GetKeyDown(KeyCode::Escape) && !isBusy()) Close();
}

void LotteryMe::OpenBtn() {
  Show(GetMenu, false);
  Show(YDJText, true);
  Show(closeBtn, true);
  AddReword();
  // Cleared after the payout, so a new draw can't replace a pending prize that is still unpaid.
  paying_ = false;
  Log::Info("次数" + std::to_string(ChoujiangData::Instance()->ChoujiangLeft()));
}

void LotteryMe::AddReword() { ChoujiangData::Instance()->PayPending(); }

void LotteryMe::Close() {
  if (isBusy()) return;
  gameObject()->SetActive(false);
}
