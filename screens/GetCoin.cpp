/*
 * Pays coins for videos by two routes: a plain one without a daily cap, and a gift limited by the
 * day's count. Update() reads that count again each frame and sets the gift's label, icon and red
 * dot from it, so a claimed gift shows without a separate refresh. Both routes pay inside the
 * video's callback, where the shop may already be gone: the coins need no component, only the
 * fly-up does.
 */
#include "screens/GetCoin.h"

#include <algorithm>

#include "data/AnalyticsHooks.h"
#include "data/OwnedProducts.h"
#include "data/UserData.h"
#include "economy/DailyCount.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "screens/RewardedVideo.h"

using UIKit::Show;

namespace {
constexpr int kGiftsADay = 3;
}

void GetCoin::OnEnable() {
  if (newCoinNum) newCoinNum->gameObject()->SetActive(false);
  if (OwnedProducts::RemoveAwardAd()) Show(videoPic, false);
}

void GetCoin::Count() {
  const auto [known, count] = DailyCount::Instance()->libaoGetCount();
  // With 2 gifts taken 1 is left; a count above 3 gives 0, not a negative number.
  LB_Time_ = known ? std::max(0, kGiftsADay - count) : 0;
}

void GetCoin::Update() {
  if (!noLibaoText) return;
  Count();
  const bool left = LB_Time_ > 0;
  if (liBaoNum) {
    liBaoNum->gameObject()->SetActive(left);
    liBaoNum->SetText(std::to_string(LB_Time_));
  }
  noLibaoText->SetActive(!left);
  if (LBPic) {
    LBPic->color = left ? Color{1, 1, 1, 1} : Color{0.5f, 0.5f, 0.5f, 1};
    if (TweenRotation* spin = LBPic->gameObject()->GetComponent<TweenRotation>()) spin->SetEnabled(left);
  }
  Show(redDot, left);
}

void GetCoin::ADAddCoin() {
  AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("Shop_GetCoin_Press"));
  Log::Info("播广告，得钻石1");
  auto life = LifeToken();
  // Copied now, since CoinNum can't be read in the callback once this component is gone.
  const int coins = CoinNum;
  RewardedVideo::ShowAlways("看广告，得钻石", [this, life, coins] {
    UserData::AddCoinNum(coins, Velnor::MyEvent::gain_source::buy);
    if (!life.expired()) CoinAnm(coins);
    AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("Shop_GetCoin_Geted"));
  });
}

void GetCoin::ADAddCoin2() {
  AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("LB_Press"));
  Log::Info("播广告，得礼包钻石2");
  Count();
  if (LB_Time_ <= 0) return;
  // Only a local step that the next Count() overwrites; the day's count moves in libaoGet(), after
  // the payout.
  --LB_Time_;
  auto life = LifeToken();
  RewardedVideo::Show("播广告，得礼包钻石2", [this, life] {
    DailyCount* daily = DailyCount::Instance();
    const auto [known, count] = daily->libaoGetCount();
    // Counted again because the check made at the press may be out of date when the video ends.
    if (!known || count >= kGiftsADay) {
      Log::Info("gift: today's gifts are all taken");
      return;
    }
    const int coins = Random::Range(6, 20);
    UserData::AddCoinNum(coins, Velnor::MyEvent::gain_source::AD);
    daily->libaoGet();
    if (!life.expired()) CoinAnm(coins);
    AnalyticsHooks::Report(&AnalyticsHooks::agent_event, std::string("LB_Geted"));
  });
}

void GetCoin::CoinAnm(int x) {
  if (!newCoinNum) return;
  newCoinNum->gameObject()->SetActive(true);
  newCoinNum->SetText("+" + std::to_string(x));
  UIKit::Replay(newCoinNum->gameObject());
}
