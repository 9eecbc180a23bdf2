#pragma once
// The thread a desktop host does its work on: tasks posted from any thread run there one at a
// time, in posting order. Destroying the worker runs what is still queued, then joins, so
// nothing a host was asked to do before the game ended is dropped (an analytics line, a
// saved purchase).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class HostWorker {
 public:
  HostWorker();
  ~HostWorker();
  HostWorker(const HostWorker&) = delete;
  HostWorker& operator=(const HostWorker&) = delete;

  // Any thread.
  void Post(std::function<void()> task);
  // Blocks until every task posted so far has run (tests; the game never waits on a host).
  void WaitIdle();

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
