/*
 * Keeps an energy count in the preferences and refills it from server time. Resume runs the
 * catch-up at once when a time is held and otherwise subscribes for one; OnLoadNetTime then
 * credits the span since the last save, and Update counts on from there. Both share the countdown
 * surPlusTime_, which is saved together with the moment it belongs to, so that the next catch-up
 * can start from that pair. Leave only ends the subscription; it saves nothing.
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

namespace {

float GameClock() { return float(World::Current().time().unscaledTime); }

}  // namespace

TiliData* TiliData::Instance() {
  if (TiliData* existing = FindSingleton<TiliData>()) return existing;
  GameObject* go = GameObject::Create("TiliData");
  GameObject::DontDestroyOnLoad(go);
  return go->AddComponent<TiliData>();
}

bool TiliData::isInstance() const { return FindSingleton<TiliData>() == this; }

void TiliData::Awake() {
  if (!FindSingleton<TiliData>()) {
    GameObject::DontDestroyOnLoad(gameObject());
    RegisterSingleton<TiliData>(this);
    focusListener_ = Device::Current().AddFocusListener([this](bool focused) { OnFocus(focused); }, LifeToken());
  }
  maxEnergy = FixedData::TiLiNum;
}

// Start may repeat what OnEnable did: `reged` prevents a second subscription, and a second
// catch-up finds next to no span left to credit.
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
  // With no server time held nothing is written, and the last saved pair stays the start of the
  // next catch-up.
  if (got) {
    SetEndGameTime(calculatedNetNowtime());
    SetGameOverTime(surPlusTime_);
  }
}

bool TiliData::gotNettime() const {
  MyNetTimer* net = MyNetTimer::Existing();
  return net ? net->gotNettime() : MyNetTimer::Instance()->gotNettime();
}

LocalDateTime TiliData::calculatedNetNowtime() const { return MyNetTimer::Instance()->calculatedNetNowtime(); }

int TiliData::GetEnergyCount() const {
  if (WuxianLeft() > 0 || PrefKeys::RemoveAwardAd.Get() == 1) return maxEnergy;
  if (!gotNettime()) return 0;
  if (!PrefKeys::TestEnergy.Has()) return maxEnergy;
  return std::clamp(PrefKeys::TestEnergy.GetOr(maxEnergy), 0, maxEnergy);
}

void TiliData::SetEnergyCount(int energyCount) {
  // GetEnergyCount is full during infinite time, so with a maximum of 20 a spend down to 15 stores
  // 20.
  if (WuxianLeft() > 0) energyCount = std::max(energyCount, GetEnergyCount());
  PrefKeys::TestEnergy.Set(energyCount);
}

float TiliData::WuxianLeft() const { return PrefKeys::wuxianleft.Get(); }

void TiliData::SetWuxianLeft(float seconds) {
  PrefKeys::wuxianleft.Set(seconds > 0 && std::isfinite(seconds) ? seconds : 0);
}

void TiliData::TiliWuxian(int minutes) { SetWuxianLeft(WuxianLeft() + float(minutes) * 60); }

LocalDateTime TiliData::GetEndGameTime() const {
  LocalDateTime t;
  if (PrefKeys::endGameTime_tili.Has() && LocalDateTime::Parse(PrefKeys::endGameTime_tili.Get(), t)) return t;
  return LocalDateTime::DeviceNow();
}

void TiliData::SetEndGameTime(LocalDateTime endTime) { PrefKeys::endGameTime_tili.Set(endTime.ToText()); }
int TiliData::GetGameOverTime() const { return PrefKeys::ExitGameEnergyTime_tili.Get(); }
void TiliData::SetGameOverTime(int seconds) { PrefKeys::ExitGameEnergyTime_tili.Set(seconds); }

std::string TiliData::FormatLongToTimeStr(long long longTime) {
  const long long minutes = longTime / 60, seconds = longTime % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
  strTime = buf;
  return strTime;
}

void TiliData::CheckTime() { OnLoadNetTime(MyNetTimer::Instance()->calculatedNetNowtime()); }

// Needs a held server time: without one GetEnergyCount can read 0, and the new count would be
// built on that. Example with L = 360, 5 points and 200 s left at the last save: after 1000 s,
// 1000 / 360 gives 2 points and a rest of 280; 200 is not above 280, so one more is added, 8 in
// all, and 360 + 200 - 280 = 280 s remain.
void TiliData::OnLoadNetTime(LocalDateTime nowTime) {
  const int L = std::max(1, recoverTimeLength);
  const LocalDateTime last = GetEndGameTime();
  Log::Info("~endTime:" + last.ToText());
  spanTime = nowTime.SecondsSince(last);
  // Rounds down, so a span of -0.5 s counts as backwards and not as 0.
  long long a = (long long)std::floor(spanTime);
  Log::Info("~游戏离线时长" + std::to_string(a) + " 秒");
  if (a < 0) {
    // A span that runs backwards (a changed zone, a device clock ahead of the server) gives
    // nothing and takes nothing: the meter carries on from its saved countdown.
    const int saved = GetGameOverTime();
    surPlusTime_ = saved > 0 && saved <= L ? saved : L;
  } else {
    // The cap keeps a very long absence within int and is still enough to fill an empty meter.
    SetEnergyCount(GetEnergyCount() + int(std::min<long long>(a / L, maxEnergy + 1)));
    if (GetEnergyCount() < maxEnergy) {
      const int rem = int(a % L);
      const int saved = GetGameOverTime();
      if (saved > rem) {
        surPlusTime_ = saved - rem;
      } else {
        SetEnergyCount(GetEnergyCount() + 1);
        surPlusTime_ = L + saved - rem;
      }
      // Never a countdown longer than one period, nor one already run out.
      surPlusTime_ = std::clamp(surPlusTime_, 1, L);
    }
  }
  // Must follow the energy step: while infinite time is left, that step stores a full meter, so
  // the player is not left with an old low count when the time runs out.
  if (WuxianLeft() > 0) SetWuxianLeft(WuxianLeft() - float(std::max(0.0, spanTime)));
  FormatLongToTimeStr(surPlusTime_);
  // What has been caught up is saved at once, so that a second catch-up (a later fetch, the
  // component enabled again) does not count the same span twice.
  SaveClocks();
}

void TiliData::SaveClocks() {
  SetEndGameTime(calculatedNetNowtime());
  SetGameOverTime(surPlusTime_);
  lasttime = GameClock();
}

void TiliData::Update() {
  if (!isInstance() || !gotNettime()) return;
  CalcTimer();
  // If the game ends without OnDestroy, the next catch-up starts from the last of these saves.
  if (GameClock() - lasttime > 1.0f) SaveClocks();
}

void TiliData::CalcTimer() {
  const int L = std::max(1, recoverTimeLength);
  energyCountTxt_ = std::to_string(GetEnergyCount()) + "/" + std::to_string(maxEnergy);
  if (GetEnergyCount() < maxEnergy) {
    timer += Time::unscaledDeltaTime();
    if (timer >= 1.0f) {
      --surPlusTime_;
      // Formatted before the reset below, so the label shows "00:00" on the tick that brings the
      // point.
      timeCountTxt_ = FormatLongToTimeStr(surPlusTime_);
      if (surPlusTime_ <= 0) {
        SetEnergyCount(GetEnergyCount() + 1);
        surPlusTime_ = L;
      }
      timer = 0;
    }
  } else {
    timer = 0;
    // Holding the countdown at a full period makes the first point spent wait the whole L seconds.
    surPlusTime_ = L;
    timeCountTxt_.clear();
  }
  const float infinite = WuxianLeft();
  if (infinite > 0) {
    // Set last, over the texts written above, which during infinite time come from the full-meter
    // branch.
    energyCountTxt_ = "Infinite";
    timeCountTxt_ = FormatLongToTimeStr((long long)infinite);
    SetWuxianLeft(infinite - Time::unscaledDeltaTime());
  }
}
