/*
 * Keeps the energy meter: a stored count refilled by a RecoveryClock, and a stored span of
 * infinite energy that overrides it. Enabling, starting or regaining focus goes through Resume to
 * CheckTime, at once when a server time is held, otherwise by a subscription to MyNetTimer.
 * CheckTime pays for the time away; Update ticks the clock and rewrites the texts while a time is
 * held. The clock reaches the count only through GetEnergyCount and SetEnergyCount, so infinite
 * energy shapes recovery too.
 */
#include "economy/TiliData.h"

#include <algorithm>
#include <cmath>

#include "data/FixedData.h"
#include "data/PrefKeys.h"
#include "economy/MyNetTimer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"

TiliData::TiliData()
    : clock_(
          PrefKeys::endGameTime_tili, PrefKeys::ExitGameEnergyTime_tili, [this] { return GetEnergyCount(); },
          [this](int n) { SetEnergyCount(n); }) {
  clock_.surPlusTime = recoverTimeLength;
}

TiliData* TiliData::Instance() {
  if (TiliData* existing = FindSingleton<TiliData>()) return existing;
  GameObject* go = GameObject::Create("TiliData");
  GameObject::DontDestroyOnLoad(go);
  return go->AddComponent<TiliData>();
}

bool TiliData::isInstance() const { return FindSingleton<TiliData>() == this; }

void TiliData::Awake() {
  // The first one to wake becomes the instance; a later copy gets no focus listener, and the
  // isInstance checks keep it from ticking or saving.
  if (!FindSingleton<TiliData>()) {
    GameObject::DontDestroyOnLoad(gameObject());
    RegisterSingleton<TiliData>(this);
    focusListener_ = Device::Current().AddFocusListener([this](bool focused) { OnFocus(focused); }, LifeToken());
  }
  maxEnergy = FixedData::TiLiNum;
}

void TiliData::OnEnable() { Resume(); }
void TiliData::Start() { Resume(); }
void TiliData::OnDisable() { Leave(); }

void TiliData::OnFocus(bool focused) {
  if (!isActiveAndEnabled()) return;
  if (focused)
    Resume();
  else
    Leave();
}

void TiliData::Resume() {
  if (!isInstance()) return;
  if (energyCountTxt_.empty()) energyCountTxt_ = "no net！";
  if (timeCountTxt_.empty()) timeCountTxt_ = "Watting...";
  MyNetTimer* net = MyNetTimer::Instance();
  if (net->gotNettime()) {
    // Resume can run twice in a row (OnEnable, then Start); the catch-up saves its time, so the
    // second pays only for what passed since.
    CheckTime();
  } else if (!reged) {
    subscription_ = net->AddOnGetNetTime([this] { CheckTime(); });
    reged = true;
  }
}

void TiliData::Leave() {
  if (!isInstance()) return;
  Log::Info("推出游戏");
  if (reged)
    if (MyNetTimer* net = MyNetTimer::Existing()) net->RemoveOnGetNetTime(subscription_);
  reged = false;
  subscription_ = 0;
}

void TiliData::OnDestroy() {
  if (focusListener_) Device::Current().RemoveFocusListener(focusListener_);
  focusListener_ = 0;
  if (!isInstance()) return;
  const bool got = gotNettime();
  Log::Info(std::string("~ondestroy tili:") + (got ? "True" : "False"));
  // Saved only while a time is held, because the save stores the server time as the new end time.
  if (got) clock_.Save();
}

bool TiliData::gotNettime() const {
  MyNetTimer* net = MyNetTimer::Existing();
  return net ? net->gotNettime() : MyNetTimer::Instance()->gotNettime();
}

LocalDateTime TiliData::calculatedNetNowtime() const { return MyNetTimer::Instance()->calculatedNetNowtime(); }

// Infinite energy and RemoveAwardAd read as full even without a server time. Otherwise the count
// reads 0 until a time arrives, with the stored value left alone, and a count never stored reads
// as full.
int TiliData::GetEnergyCount() const {
  if (WuxianLeft() > 0 || PrefKeys::RemoveAwardAd.Get() == 1) return maxEnergy;
  if (!gotNettime()) return 0;
  if (!PrefKeys::TestEnergy.Has()) return maxEnergy;
  return std::clamp(PrefKeys::TestEnergy.GetOr(maxEnergy), 0, maxEnergy);
}

void TiliData::SetEnergyCount(int energyCount) {
  // During infinite energy GetEnergyCount returns maxEnergy, so spending from 20 to 19 still
  // stores 20.
  if (WuxianLeft() > 0) energyCount = std::max(energyCount, GetEnergyCount());
  PrefKeys::TestEnergy.Set(energyCount);
}

float TiliData::WuxianLeft() const { return PrefKeys::wuxianleft.Get(); }

void TiliData::SetWuxianLeft(float seconds) {
  PrefKeys::wuxianleft.Set(seconds > 0 && std::isfinite(seconds) ? seconds : 0);
}

void TiliData::TiliWuxian(int minutes) { SetWuxianLeft(WuxianLeft() + float(minutes) * 60); }

LocalDateTime TiliData::GetEndGameTime() const { return clock_.EndTime(); }

void TiliData::SetEndGameTime(LocalDateTime endTime) { PrefKeys::endGameTime_tili.Set(endTime.ToText()); }
int TiliData::GetGameOverTime() const { return PrefKeys::ExitGameEnergyTime_tili.Get(); }
void TiliData::SetGameOverTime(int seconds) { PrefKeys::ExitGameEnergyTime_tili.Set(seconds); }

std::string TiliData::FormatLongToTimeStr(long long longTime) {
  // Minutes are not carried into hours: 359 gives "05:59" and 7200 gives "120:00".
  const long long minutes = longTime / 60, seconds = longTime % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
  strTime = buf;
  return strTime;
}

void TiliData::CheckTime() { OnLoadNetTime(MyNetTimer::Instance()->calculatedNetNowtime()); }

void TiliData::OnLoadNetTime(LocalDateTime nowTime) {
  // Runs before the infinite span is reduced, so if any was left at the last save the count reads
  // full here, and the meter stays full even when that span ran out while away.
  spanTime = clock_.CatchUp(nowTime, recoverTimeLength, maxEnergy);
  // A backward span counts as 0; subtracting it as it is would lengthen the infinite time.
  if (WuxianLeft() > 0) SetWuxianLeft(WuxianLeft() - float(std::max(0.0, spanTime)));
  FormatLongToTimeStr(clock_.surPlusTime);
}

void TiliData::Update() {
  if (!isInstance() || !gotNettime()) return;
  CalcTimer();
  clock_.SaveIfDue();
}

void TiliData::CalcTimer() {
  energyCountTxt_ = std::to_string(GetEnergyCount()) + "/" + std::to_string(maxEnergy);
  switch (clock_.Tick(Time::unscaledDeltaTime(), recoverTimeLength, maxEnergy)) {
    case RecoveryClock::Step::Full:
      timeCountTxt_.clear();
      break;
    case RecoveryClock::Step::Ticked:
      // Uses shown because surPlusTime has already restarted when a unit was paid: the text reads
      // "00:00", not a whole period.
      timeCountTxt_ = FormatLongToTimeStr(clock_.shown);
      break;
    case RecoveryClock::Step::Waiting:
      // Held back (the clock was moved back): the countdown stands, and shows where it stands.
      if (MyNetTimer* net = MyNetTimer::Existing(); net && net->heldBack())
        timeCountTxt_ = FormatLongToTimeStr(clock_.surPlusTime);
      break;
  }
  // Comes last so that it replaces both texts set above; the remaining time shown is the one
  // before this frame is taken off.
  const float infinite = WuxianLeft();
  if (infinite > 0) {
    energyCountTxt_ = "Infinite";
    timeCountTxt_ = FormatLongToTimeStr((long long)infinite);
    SetWuxianLeft(infinite - Time::unscaledDeltaTime());
  }
}
