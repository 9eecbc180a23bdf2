/*
 * Exercises the queue that carries work from other threads to the thread stepping the world.
 * Posted actions wait until a step drains them, then run one after another on that thread, in the
 * order each poster queued them. Whatever an action posts while it runs waits for the following
 * step.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/core/MainThreadDispatcher.h"
#include "tests/support/TestWorld.h"

namespace {

TEST(DispatcherTest, KeepsEachThreadsPostingOrderAndRunsOnTheMainThread) {
  TestWorld tw;
  MainThreadDispatcher& d = tw.world().dispatcher();
  constexpr int kThreads = 4, kPosts = 500;
  std::vector<std::vector<int>> seen(kThreads);
  const auto mainId = std::this_thread::get_id();
  bool allOnMain = true;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPosts; ++i)
        d.Post([&, t, i] {
          // Needs no lock: the posting threads are already joined, and the drain runs the actions
          // in turn on one thread.
          seen[t].push_back(i);
          allOnMain &= std::this_thread::get_id() == mainId;
        });
    });
  for (auto& th : threads) th.join();
  // Joining the posters first makes this check meaningful, since all 2000 actions are queued by
  // now.
  EXPECT_TRUE(seen[0].empty()) << "nothing runs before the main thread drains";
  tw.Step();
  EXPECT_TRUE(allOnMain);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(size_t(kPosts), seen[t].size());
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(i, seen[t][i]);
  }
}

TEST(DispatcherTest, ActionsPostedWhileDrainingRunInTheNextFrame) {
  TestWorld tw;
  MainThreadDispatcher& d = tw.world().dispatcher();
  std::vector<std::string> order;
  d.Post([&] {
    order.push_back("first");
    d.Post([&] { order.push_back("later"); });
  });
  d.Post([&] { order.push_back("second"); });
  tw.Step();
  EXPECT_EQ((std::vector<std::string>{"first", "second"}), order);
  tw.Step();
  EXPECT_EQ((std::vector<std::string>{"first", "second", "later"}), order);
}

}  // namespace
