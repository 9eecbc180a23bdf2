/*
 * Counts the lottery spins left, gives used ones back on a clock fed by server time, and pays a
 * drawn prize that is still kept. Start and a regained focus lead to Resume, which catches up at
 * once when a server time is held and otherwise subscribes to hear of one. While a time is held,
 * Update ticks the clock and refreshes the countdown text. Only the registered instance does this
 * work.
 */
#include "economy/ChoujiangData.h"

#include <algorithm>
#include <cstdio>

#include "data/PrefKeys.h"
#include "data/UserData.h"
#include "economy/LotteryDraw.h"
#include "economy/MyNetTimer.h"
#include "economy/TiliData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Singleton.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"

namespace {

std::string MinutesSeconds(int t) {
  char buf[32];
  // Minutes are not split into hours, and %02d is only a minimum width: 7200 gives "120:00" and 65
  // gives "01:05".
  std::snprintf(buf, sizeof buf, "%02d:%02d", t / 60, t % 60);
  return buf;
}

}  // namespace

ChoujiangData::ChoujiangData()
    : clock_(
          PrefKeys::endGameTime_choujiang, PrefKeys::ExitGameEnergyTime_choujiang, [this] { return ChoujiangLeft(); },
          [this](int n) { SetChoujiang(n); }) {
  clock_.surPlusTime = recoverTimeLength();
}

ChoujiangData* ChoujiangData::Instance() { return PersistentSingleton<ChoujiangData>("ChoujiangData"); }

bool ChoujiangData::isInstance() const { return FindSingleton<ChoujiangData>() == this; }

void ChoujiangData::Awake() {
  // A second component stops here, without a focus listener, and isInstance() keeps it out of the
  // later callbacks.
  if (FindSingleton<ChoujiangData>()) return;
  GameObject::DontDestroyOnLoad(gameObject());
  RegisterSingleton<ChoujiangData>(this);
  focusListener_ = Device::Current().AddFocusListener([this](bool focused) { OnFocus(focused); }, LifeToken());
  // A prize drawn in a run that ended mid-spin.
  if (PayPending()) Log::Info("lottery: the prize of the last spin is paid");
}

void ChoujiangData::Start() { Resume(); }

void ChoujiangData::OnFocus(bool focused) {
  if (!isActiveAndEnabled()) return;
  if (focused)
    Resume();
  else
    Leave();
}

void ChoujiangData::Resume() {
  if (!isInstance()) return;
  MyNetTimer* net = MyNetTimer::Instance();
  if (net->gotNettime()) {
    CheckTime();
  } else if (!reg) {
    // The subscription stays after its first call, so each later server time catches up again
    // until Leave() removes it; reg prevents a second one.
    subscription_ = net->AddOnGetNetTime([this] { CheckTime(); });
    reg = true;
  }
}

void ChoujiangData::Leave() {
  // Existing() is used because Instance() would create a timer, and send a request, just to
  // unsubscribe from it.
  if (reg)
    if (MyNetTimer* net = MyNetTimer::Existing()) net->RemoveOnGetNetTime(subscription_);
  reg = false;
  subscription_ = 0;
}

void ChoujiangData::OnDestroy() {
  if (focusListener_) Device::Current().RemoveFocusListener(focusListener_);
  focusListener_ = 0;
  if (!isInstance()) return;
  if (MyNetTimer* net = MyNetTimer::Existing(); net && net->gotNettime()) clock_.Save();
}

int ChoujiangData::ChoujiangLeft() const { return std::min(PrefKeys::ChoujiangLeft.Get(), ChoujiangMax()); }

// The store may hold up to 5 while reads stop at 3. Since Choujiang() subtracts from the capped
// value, a stored 5 becomes 2 after one spin, and a spin at 0 stays at 0.
void ChoujiangData::SetChoujiang(int value) { PrefKeys::ChoujiangLeft.Set(std::clamp(value, 0, 5)); }

void ChoujiangData::Choujiang() {
  SetChoujiang(ChoujiangLeft() - 1);
  // The countdown shows from the spin on, not only from its first tick.
  if (choujiangTimeStr.empty() && ChoujiangLeft() < ChoujiangMax())
    choujiangTimeStr = MinutesSeconds(clock_.surPlusTime);
}

void ChoujiangData::SetPending(int giftID) { PrefKeys::lotteryPending.Set(giftID); }

const LotteryPrize* ChoujiangData::Pending() const { return LotteryDraw::Row(PrefKeys::lotteryPending.Get()); }

bool ChoujiangData::PayPending() {
  const LotteryPrize* prize = Pending();
  // Cleared before anything is paid, so a second call finds no prize; a number that matches no row
  // is dropped here too.
  PrefKeys::lotteryPending.Set(0);
  if (!prize) return false;
  if (prize->coins() > 0) UserData::AddCoinNum(prize->coins(), Velnor::MyEvent::gain_source::libao);
  if (prize->infiniteSeconds() > 0) {
    TiliData* tili = TiliData::Instance();
    // Added to the time still running, not put in its place: prize code 20030 adds (20030 - 20000)
    // * 60 = 1800 seconds.
    tili->SetWuxianLeft(tili->WuxianLeft() + float(prize->infiniteSeconds()));
  }
  return true;
}

void ChoujiangData::CheckTime() { OnLoadNetTime(MyNetTimer::Instance()->calculatedNetNowtime()); }

void ChoujiangData::OnLoadNetTime(LocalDateTime nowTime) {
  spanTime = clock_.CatchUp(nowTime, recoverTimeLength(), ChoujiangMax());
  choujiangTimeStr = ChoujiangLeft() >= ChoujiangMax() ? "" : MinutesSeconds(clock_.surPlusTime);
}

void ChoujiangData::Update() {
  if (!isInstance()) return;
  MyNetTimer* net = MyNetTimer::Existing();
  if (!net || !net->gotNettime()) return;
  switch (clock_.Tick(Time::unscaledDeltaTime(), recoverTimeLength(), ChoujiangMax())) {
    case RecoveryClock::Step::Full:
      choujiangTimeStr.clear();
      break;
    case RecoveryClock::Step::Ticked:
      choujiangTimeStr = MinutesSeconds(clock_.shown);
      break;
    case RecoveryClock::Step::Waiting:
      break;
  }
  clock_.SaveIfDue();
}
