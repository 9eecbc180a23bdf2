#pragma once
// A queue of actions that any thread may post to; the main thread runs them once per frame,
// in posting order. Actions posted while draining run in the next frame.
#include <functional>
#include <mutex>
#include <vector>

class MainThreadDispatcher {
 public:
  void Post(std::function<void()> action);
  // Main thread: runs what was posted before this call. Returns how many ran.
  int Drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};
