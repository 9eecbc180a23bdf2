/*
 * Gates interstitials and banners on ownership of "remove_all_ad" and carries rewarded-video
 * outcomes to the main thread. ShowRewardAD stores three callbacks and starts the video; the
 * slot's later reports each go through PostStep, which queues the work that consumes one of them.
 */
#include "bridges/MyADBase.h"

#include <cstdio>
#include <memory>
#include <string>

#include "data/OwnedProducts.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

// Kept from construction, so a report from another thread need not ask for the current world.
MyADBase::MyADBase() : dispatcher_(World::Current().dispatcherShared()) {}

void MyADBase::ShowRewardAD(Callback onReward, Callback onSkip, Callback onClose) {
  onFinishRewardAd = std::move(onReward);
  onSkipRewardAd = std::move(onSkip);
  onCloseRewardAd = std::move(onClose);
  _ShowRewardAD();
}

void MyADBase::ShowFullScreenVideoAD() {
  if (!IsRemoveAD()) _ShowFullScreenVideoAD();
}
void MyADBase::LoadFullScreenVideoAD() {
  if (!IsRemoveAD()) _LoadFullScreenVideoAD();
}
void MyADBase::LoadBannerAD() {
  if (!IsRemoveAD()) _LoadBannerAD();
}
void MyADBase::ShowBannerAD() {
  if (!IsRemoveAD()) _ShowBannerAD();
}

bool MyADBase::IsRemoveAD() { return OwnedProducts::IsOwn("remove_all_ad"); }

void MyADBase::OnRewardAdVideoComplete() { PostStep("~OnRewardAdVideoComplete,", &MyADBase::onFinishRewardAd); }
void MyADBase::OnRewardAdSkippedVideo() { PostStep("~OnRewardAdSkippedVideo,", &MyADBase::onSkipRewardAd); }
void MyADBase::OnRewardAdClosed() { PostStep("~OnRewardAdClosed,", &MyADBase::onCloseRewardAd); }

void MyADBase::PostStep(const char* what, Callback MyADBase::*field) {
  dispatcher_->Post([this, what, field, alive = LifeToken()] {
    // Must come before any use of `this`, which dangles once the slot is gone.
    if (alive.expired()) return;
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", Time::timeAsDouble());
    Log::Info(std::string(what) + when);
    // Taken out before it runs: a callback that starts the next video stores fresh callbacks
    // that this step must not clear.
    Callback fn = std::move(this->*field);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a repeated
    // report then finds nothing to run.
    this->*field = nullptr;
    if (fn) fn();
  });
}
