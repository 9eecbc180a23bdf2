/*
 * Draws the sign-in panel from days_ and passes the button presses on to it as claims. SetUp
 * counts the day from the server time, and Refresh lets days_ choose the claimable day and redraws
 * everything from that choice. Until a time arrives, a subscription holds SetUp back. Both reward
 * buttons end in GetReward, which claims and then refreshes.
 */
#include "screens/DayReward.h"

#include "data/AnalyticsHooks.h"
#include "data/OwnedProducts.h"
#include "economy/MyNetTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "screens/RewardedVideo.h"

using UIKit::Show;

void DayReward::OnEnable() {
  if (!started_) return;
  // While the subscription is pending its callback will do the set-up, so this only redraws.
  if (MyNetTimer* net = MyNetTimer::Existing(); net && net->gotNettime() && !subscription_)
    SetUp();
  else
    Refresh();
}

void DayReward::Start() {
  started_ = true;
  AnalyticsHooks::Report(&AnalyticsHooks::touch_signin);
  MyNetTimer* net = MyNetTimer::Instance();
  if (net->gotNettime()) {
    SetUp();
  } else {
    // No day yet: nothing is reset or offered until a time arrives.
    subscription_ = net->AddOnGetNetTime([this] {
      // Unsubscribes first, making this a one-time call; clearing the id also lets OnEnable run
      // SetUp from then on.
      if (MyNetTimer* n = MyNetTimer::Existing()) n->RemoveOnGetNetTime(subscription_);
      subscription_ = 0;
      SetUp();
    });
    Refresh();
  }
}

void DayReward::OnDestroy() {
  // The callback captures this panel, so it must not outlive it.
  if (subscription_)
    if (MyNetTimer* net = MyNetTimer::Existing()) net->RemoveOnGetNetTime(subscription_);
  subscription_ = 0;
}

void DayReward::SetUp() {
  days_.SetUp(MyNetTimer::Instance()->LoginedDays());
  Refresh();
}

void DayReward::Refresh() {
  // Must come first: the marks, frame and buttons below all read what it chooses.
  days_.Choose();
  for (size_t k = 0; k < dayReward.size(); ++k) {
    // Index 0 is day 1. num holds seven amounts, so there must be no more than seven labelled
    // cells.
    if (k < labels.size() && labels[k]) labels[k]->SetText(std::to_string(num[k]));
    if (!dayReward[k]) continue;
    const int d = int(k) + 1;
    const bool claimed = days_.timeKnown && SignInDays::Claimed(d);
    Show(dayReward[k]->FindChild("Geted"), claimed);
    // A past day of this cycle never claimed (it can still be caught up).
    Show(dayReward[k]->FindChild("Missed"), days_.timeKnown && !claimed && d < days_.thisDay);
  }
  Show(noTimeTip, !days_.timeKnown);
  const int day = days_.nowNoGetDay;
  // The dot stands for today's claim only; a day to catch up doesn't light it.
  Show(redDot, days_.timeKnown && day == days_.thisDay && day != 0);
  // Any day outside the cells, such as 0, means there is nothing to claim and hides every button.
  if (day >= 1 && day <= int(dayReward.size()) && dayReward[size_t(day - 1)]) {
    GameObject* cell = dayReward[size_t(day - 1)];
    if (nowDayShow) {
      nowDayShow->gameObject()->SetActive(true);
      nowDayShow->transform().localPosition = cell->transform().localPosition;
      if (UIWidget* w = cell->GetComponent<UISprite>()) nowDayShow->SetDimensions(w->width + 16, w->height + 16);
    }
    Show(Tips, false);
    Show(GetButton1, !days_.isBuQian);
    Show(GetButton2, !days_.isBuQian);
    Show(BQButton, days_.isBuQian);
  } else {
    if (nowDayShow) nowDayShow->gameObject()->SetActive(false);
    Show(Tips, days_.timeKnown);
    Show(GetButton1, false);
    Show(GetButton2, false);
    Show(BQButton, false);
  }
}

void DayReward::Update() {
  // Repeated each frame because Refresh shows GetButton1 again whenever today can be claimed.
  if (!OwnedProducts::RemoveAwardAd()) return;
  // Without videos today's claim is the doubled one alone, and it needs no video.
  Show(videoPic1, false);
  Show(videoPic2, false);
  Show(GetButton1, false);
  if (GetButton2) GetButton2->transform().localPosition = {0, -350, 0};
}

void DayReward::RewardBtn() {
  // This button serves both the plain claim and the catch-up; only a catch-up with videos still
  // enabled has to go through one.
  if (!days_.isBuQian || OwnedProducts::RemoveAwardAd()) {
    GetReward(false);
    return;
  }
  const int day = days_.nowNoGetDay;
  auto life = LifeToken();
  RewardedVideo::Show("播广告，得补签奖励", [this, life, day] {
    // The claim is the day the video was for; a panel gone or moved on grants nothing.
    if (!life.expired() && days_.nowNoGetDay == day) GetReward(false);
  });
}

void DayReward::RewardBtn2() {
  const int day = days_.nowNoGetDay;
  auto life = LifeToken();
  RewardedVideo::Show("签到，播广告，得双倍奖励", [this, life, day] {
    if (!life.expired() && days_.nowNoGetDay == day) GetReward(true);
  });
}

void DayReward::GetReward(bool isDouble) {
  if (days_.Claim(isDouble ? 2 : 1, num)) {
    Show(TipShow, true);
    UIKit::Replay(TipShow);
  }
  // Runs even when the claim is refused, so the buttons match the current state again.
  Refresh();
}
