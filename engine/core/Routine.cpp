/*
 * Drives coroutines that pause on a Wait. Awaiting stores the Wait in the promise, Resume turns a
 * delay into a due time once the body has suspended, and Ready later compares that due time with
 * the clock. The caller should ask Ready before calling Resume, which does not check the wait
 * itself.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

Wait WaitForSeconds(float seconds) { return {Wait::Kind::ScaledUntil, seconds, nullptr}; }
Wait WaitForSecondsRealtime(float seconds) { return {Wait::Kind::UnscaledUntil, seconds, nullptr}; }
Wait NextFrame() { return {Wait::Kind::NextFrame, 0, nullptr}; }
Wait WaitUntil(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }
Wait WaitWhile(std::function<bool()> condition) {
  return {Wait::Kind::Condition, 0, [c = std::move(condition)] { return !c(); }};
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrows the current exception to learn its type. After this function returns, the coroutine
    // goes to its final suspend point and counts as done.
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("routine failed: ") + e.what());
  } catch (...) {
    Log::Error("routine failed");
  }
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Wait w) {
  wait = std::move(w);
  waiting = true;
  due = -1;  // resolved by Resume, which knows the clock
  return Awaiter{this};
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // The frame held so far is owned here and would leak if the handle were just overwritten.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::Ready(double scaledNow, double unscaledNow) const {
  if (done()) return false;
  const promise_type& p = handle_.promise();
  // A routine that has not begun has no wait yet, so it is ready at once.
  if (!p.waiting) return true;
  switch (p.wait.kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::ScaledUntil: return scaledNow >= p.due;
    case Wait::Kind::UnscaledUntil: return unscaledNow >= p.due;
    case Wait::Kind::Condition: return !p.wait.ready || p.wait.ready();
  }
  return true;
}

void Routine::Resume(double scaledNow, double unscaledNow) {
  if (done()) return;
  promise_type& p = handle_.promise();
  // Cleared first, so that finding it true afterwards means the body reached a new co_await.
  p.waiting = false;
  handle_.resume();
  if (!handle_.done() && p.waiting) {
    // Resumed at scaled time 10 and awaiting 0.5 seconds, it is due at 10.5.
    if (p.wait.kind == Wait::Kind::ScaledUntil) p.due = scaledNow + p.wait.seconds;
    if (p.wait.kind == Wait::Kind::UnscaledUntil) p.due = unscaledNow + p.wait.seconds;
  }
}
