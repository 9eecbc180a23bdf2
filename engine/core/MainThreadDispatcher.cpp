/*
 * Hands work to the thread that calls Drain: Post fills queue_ under the lock, and Drain swaps
 * that batch out and runs it unlocked.
 */
#include "engine/core/MainThreadDispatcher.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

void MainThreadDispatcher::Post(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

int MainThreadDispatcher::Drain() {
  {
    std::lock_guard lock(mutex_);
    // With the lock released before the actions run, an action may itself call Post without
    // deadlock.
    running_.swap(queue_);
  }
  int n = 0;
  for (auto& action : running_) {
    try {
      if (action) action();
    } catch (const std::exception& e) {
      Log::Error(std::string("dispatched action failed: ") + e.what());
    }
    ++n;
  }
  running_.clear();
  return n;
}

size_t MainThreadDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}
