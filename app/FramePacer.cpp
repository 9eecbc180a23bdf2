#include "app/FramePacer.h"

#include <algorithm>
#include <string>
#include <thread>

#include "data/GameSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

int FrameRateSetting(const Settings& settings) {
  const int fps = settings.GetInt(GameSettings::frame_rate.key, 30, 120);
  if (fps == 30 || fps == 60 || fps == 90 || fps == 120) return fps;
  Log::Warning("settings: frame_rate must be 30, 60, 90 or 120, not " + std::to_string(fps) + "; using 60");
  return 60;
}

FramePacer::FramePacer(int targetFps, bool displayPaces, int refreshHz, Hooks hooks)
    : targetFps_(targetFps > 0 ? targetFps : 60),
      displayPaces_(displayPaces),
      refresh_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 240)))),
      period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps_))),
      hooks_(std::move(hooks)),
      vblankPeriod_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / (refreshHz > 0 ? refreshHz : 60)))) {
  next_ = lastFrame_ = Now();
}

FramePacer::Clock::time_point FramePacer::Now() const { return hooks_.now ? hooks_.now() : Clock::now(); }

void FramePacer::Sleep(Clock::duration d) const {
  if (hooks_.sleep)
    hooks_.sleep(d);
  else
    std::this_thread::sleep_for(d);
}

void FramePacer::Pump() const {
  if (hooks_.pump) hooks_.pump();
}

void FramePacer::SleepUntil(Clock::time_point until) {
  for (Clock::time_point t = Now(); t < until; t = Now()) {
    Pump();
    Sleep(std::min<Clock::duration>(until - t, kMaxSleepStep));
  }
}

void FramePacer::SwapAtRefresh() {
  if (haveSwap_ && sleepBeforeSwap_) {
    // The first refresh still to come after the last one, less the lead.
    const Clock::time_point now = Now();
    Clock::time_point refresh = lastSwap_ + vblankPeriod_;
    if (refresh - kSwapLead <= now) {
      const auto behind = (now + kSwapLead - refresh) / vblankPeriod_ + 1;
      refresh += vblankPeriod_ * behind;
    }
    SleepUntil(refresh - kSwapLead);
  }
  const Clock::time_point before = Now();
  hooks_.swap();
  const Clock::time_point after = Now();
  if (after - before < kSwapWaited) {
    fastFrames_ += 1;  // returned at once: no refresh was waited for
    return;
  }
  fastFrames_ = 0;
  // Swaps that keep waiting more than half a refresh: the expected refreshes come too early
  // (a display faster than it says). Swapping at once keeps its rate.
  longWaits_ = after - before > vblankPeriod_ / 2 ? longWaits_ + 1 : 0;
  if (sleepBeforeSwap_ && longWaits_ >= kLongWaitsToSwapAtOnce) {
    sleepBeforeSwap_ = false;
    Log::Info("frame pacer: the display's refreshes do not come when expected; swapping at once");
  }
  if (haveSwap_) {
    // One refresh since the last swap (not a missed one, nor a stall): the period, smoothed.
    const Clock::duration interval = after - lastSwap_;
    if (interval > vblankPeriod_ * 3 / 4 && interval < vblankPeriod_ * 5 / 4)
      vblankPeriod_ += (interval - vblankPeriod_) / 8;
  }
  lastSwap_ = after;
  haveSwap_ = true;
}

void FramePacer::WaitForNextFrame() {
  if (displayPaces_ && hooks_.swap) {
    SwapAtRefresh();
    const Clock::time_point now = Now();
    lastFrame_ = now;
    if (fastFrames_ < kFastFramesForNoVsync) return;
    displayPaces_ = false;
    next_ = now;
    Log::Info("frame pacer: the display does not wait for vsync; keeping to " + std::to_string(targetFps_) +
              " frames per second");
    return;
  }
  if (hooks_.swap) hooks_.swap();
  const Clock::time_point now = Now();
  if (displayPaces_) {
    // The swap has waited for the display. One that keeps returning at once does not.
    fastFrames_ = now - lastFrame_ < refresh_ / 2 ? fastFrames_ + 1 : 0;
    lastFrame_ = now;
    if (fastFrames_ < kFastFramesForNoVsync) return;
    displayPaces_ = false;
    next_ = now;
    Log::Info("frame pacer: the display does not wait for vsync; keeping to " + std::to_string(targetFps_) +
              " frames per second");
  }
  next_ += period_;
  // A frame far behind (a stall, a suspended process) starts the cadence again instead of
  // rushing through the missed frames.
  if (now - next_ > std::chrono::milliseconds(100)) next_ = now;
  SleepUntil(next_);
  lastFrame_ = Now();
}
