#pragma once
// The one pacer of the window's frame loop. It sleeps in steps of at most 1 ms, pumping the
// window's events between them, so that an input event is taken (and time-stamped) within
// about a millisecond of when it happened, with no busy spin.
//
// Without vsync (or with a swap that turns out not to wait) it swaps at once and sleeps until
// the next frame of the target rate is due. When the display paces the frames (the buffer
// swap waits for vsync) and the pacer is given the swap, it sleeps until shortly (kSwapLead)
// before the display's next refresh, expected one refresh period after the last swap
// returned (the period measured from the swaps, starting from the display's rate), and swaps
// then, so that the swap's wait is short; swaps that keep waiting long (a display faster
// than its stated rate) make it swap at once instead. Given no swap, it does not sleep under
// vsync.
//
//   FramePacer pacer(FrameRateSetting(settings), renderer.vsync(), refreshHz, hooks);
//   loop { handle events; world.Frame(); pacer.WaitForNextFrame(); }
//
// Play does not depend on the rate: the game's clock is the music's. Main thread only.
#include <chrono>
#include <functional>

class Settings;

// The target frame rate of the setting "frame_rate": 30, 60, 90 or 120; any other value
// logs a warning and gives 60.
int FrameRateSetting(const Settings& settings);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // What the pacer reads and does, replaceable for tests; empty ones are the real clock, a
  // real sleep and no pumping.
  struct Hooks {
    std::function<Clock::time_point()> now;
    std::function<void(Clock::duration)> sleep;
    std::function<void()> pump;
    // Shows the frame drawn (swaps the buffers); empty: the caller swaps before the pacer.
    std::function<void()> swap;
  };
  // The longest single sleep: an event waits at most this long to be pumped.
  static constexpr std::chrono::milliseconds kMaxSleepStep{1};
  // Frames shorter than half a refresh, this many in a row, mean the swap does not wait.
  static constexpr int kFastFramesForNoVsync = 30;
  // Under vsync, how long before the expected refresh the swap is made.
  static constexpr std::chrono::microseconds kSwapLead{2000};
  // A swap shorter than this did not wait for the display.
  static constexpr std::chrono::microseconds kSwapWaited{200};
  // Swaps in a row that waited over half a refresh before the pacer stops sleeping ahead of
  // them (the display is not at the rate it gave) and swaps at once.
  static constexpr int kLongWaitsToSwapAtOnce = 8;

  // `displayPaces`: the swap waits for vsync; `refreshHz`: the display's refresh rate (0 when
  // unknown, taken as 240 so that no real vsync is mistaken for none).
  FramePacer(int targetFps, bool displayPaces, int refreshHz = 0, Hooks hooks = {});

  // Once after each frame has been drawn (and swapped): returns when the next frame may start.
  void WaitForNextFrame();

  int targetFps() const { return targetFps_; }
  // True when the display paces the frames and the pacer does not sleep.
  bool displayPaces() const { return displayPaces_; }
  // The display's refresh period as measured from the swaps (the rate's until measured).
  Clock::duration refreshPeriod() const { return vblankPeriod_; }

 private:
  Clock::time_point Now() const;
  void Sleep(Clock::duration d) const;
  void Pump() const;
  // Pumps and sleeps in short steps until `until`.
  void SleepUntil(Clock::time_point until);
  // Under vsync with a swap: waits for the refresh, swaps, learns the period.
  void SwapAtRefresh();

  int targetFps_;
  bool displayPaces_;
  Clock::duration refresh_;
  Clock::duration period_;
  Hooks hooks_;
  Clock::time_point next_{};
  Clock::time_point lastFrame_{};
  int fastFrames_ = 0;
  Clock::duration vblankPeriod_;
  Clock::time_point lastSwap_{};  // when the last swap that waited returned
  bool haveSwap_ = false;
  int longWaits_ = 0;
  bool sleepBeforeSwap_ = true;
};
