#pragma once
// Resumable routines on C++20 coroutines. A routine is a member function (or lambda)
// returning Routine, started on a component with StartCoroutine(name, routine). It runs at
// once up to its first co_await, then resumes in the routines step of later frames when
// what it waits for has come:
//
//   Routine Blink() {
//     while (true) { co_await WaitForSeconds(0.5f); light->SetActive(!light->activeSelf()); }
//   }
//
// Waits: WaitForSeconds (scaled time), WaitForSecondsRealtime (unscaled), NextFrame(),
// WaitUntil(condition), WaitWhile(condition). Anything with a `bool isDone() const` that is
// held by shared_ptr (a pending HTTP request, say) can be awaited with WaitFor(pending).
// A routine stops when stopped by name, when its object is switched off or destroyed, or
// when it returns. Main thread only.
#include <coroutine>
#include <functional>
#include <memory>

struct Wait {
  enum class Kind { NextFrame, ScaledUntil, UnscaledUntil, Condition };
  Kind kind = Kind::NextFrame;
  double seconds = 0;             // for the timed kinds: the delay, turned into a due time when awaited
  std::function<bool()> ready;    // for Condition
};

Wait WaitForSeconds(float seconds);
Wait WaitForSecondsRealtime(float seconds);
Wait NextFrame();
Wait WaitUntil(std::function<bool()> condition);
Wait WaitWhile(std::function<bool()> condition);
template <class Pending>
Wait WaitFor(std::shared_ptr<Pending> pending) {
  return WaitUntil([pending] { return !pending || pending->isDone(); });
}

class Routine {
 public:
  struct promise_type {
    Wait wait;
    double due = 0;  // resolved due time of a timed wait
    bool waiting = false;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    struct Awaiter {
      promise_type* promise;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(Wait w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Whether its current wait is over, given the world's scaled and unscaled times.
  bool Ready(double scaledNow, double unscaledNow) const;
  // Runs it to its next wait (or its end). Timed waits take their due time from the times given.
  void Resume(double scaledNow, double unscaledNow);

 private:
  Handle handle_{};
};
