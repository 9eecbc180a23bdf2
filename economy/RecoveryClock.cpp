#include "economy/RecoveryClock.h"

#include <algorithm>
#include <cmath>

#include "economy/MyNetTimer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

float GameClock() { return float(World::Current().time().unscaledTime); }

}  // namespace

RecoveryClock::RecoveryClock(const Pref<std::string>& endTimeKey, const Pref<int32_t>& countdownKey,
                             std::function<int()> count, std::function<void(int)> store)
    : endTimeKey_(&endTimeKey), countdownKey_(&countdownKey), count_(std::move(count)), store_(std::move(store)) {}

LocalDateTime RecoveryClock::EndTime() const {
  LocalDateTime t;
  if (endTimeKey_->Has() && LocalDateTime::Parse(endTimeKey_->Get(), t)) return t;
  return LocalDateTime::DeviceNow();
}

double RecoveryClock::CatchUp(LocalDateTime now, int period, int cap) {
  const int L = std::max(1, period);
  const LocalDateTime last = EndTime();
  Log::Info("~endTime:" + last.ToText());
  const double span = now.SecondsSince(last);
  const long long a = (long long)std::floor(span);
  Log::Info("~游戏离线时长" + std::to_string(a) + " 秒");
  const int saved = SavedCountdown();
  if (a < 0) {
    // A span that runs backwards (the clock moved back, a changed zone) gives nothing and
    // takes nothing: the countdown carries on from its save. A saved time from a clock that was
    // ahead is the latest time seen from now on, so that moving it ahead again pays nothing.
    if (endTimeKey_->Has())
      if (MyNetTimer* net = MyNetTimer::Existing()) net->RaiseSeen(last);
    surPlusTime = saved > 0 && saved <= L ? saved : L;
  } else {
    store_(count_() + int(std::min<long long>(a / L, (long long)cap + 1)));
    surPlusTime = L;
    if (count_() < cap) {
      const int rem = int(a % L);
      if (saved > rem) {
        surPlusTime = saved - rem;
      } else {
        store_(count_() + 1);
        surPlusTime = L + saved - rem;
      }
      // Never a countdown longer than one period, nor one already run out.
      surPlusTime = std::clamp(surPlusTime, 1, L);
    }
  }
  Save();
  return span;
}

RecoveryClock::Step RecoveryClock::Tick(float unscaledDelta, int period, int cap) {
  const int L = std::max(1, period);
  if (count_() >= cap) {
    timer = 0;
    surPlusTime = L;
    return Step::Full;
  }
  if (MyNetTimer* net = MyNetTimer::Existing(); net && net->heldBack()) return Step::Waiting;
  timer += unscaledDelta;
  if (timer < 1.0f) return Step::Waiting;
  --surPlusTime;
  shown = surPlusTime;
  if (surPlusTime <= 0) {
    store_(count_() + 1);
    surPlusTime = L;
  }
  timer = 0;
  return Step::Ticked;
}

void RecoveryClock::SaveIfDue() {
  if (GameClock() - lastSave > 1.0f) Save();
}

void RecoveryClock::Save() {
  MyNetTimer* net = MyNetTimer::Instance();
  endTimeKey_->Set(net->NoteNow().ToText());
  countdownKey_->Set(surPlusTime);
  lastSave = GameClock();
}
