// The main-thread queue under several posting threads: each thread's tasks run in the order it
// posted them, a drain runs only what was posted before it, and nothing is lost.
#include "engine/base/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace vorn {
namespace {

TEST(MainThreadQueue, TasksFromManyThreadsRunInEachThreadsOrder) {
  constexpr int kThreads = 4, kTasks = 2000;
  MainThreadQueue queue;
  std::vector<std::vector<int>> seen(kThreads);  // touched only by the draining thread
  std::atomic<int> finished{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kTasks; ++i) queue.post([&seen, t, i] { seen[t].push_back(i); });
      ++finished;
    });
  // Drain while they post, as the frame loop would.
  while (finished < kThreads) queue.drain();
  for (auto& p : posters) p.join();
  queue.drain();

  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t{kTasks}) << "thread " << t;
    for (int i = 0; i < kTasks; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
  EXPECT_EQ(queue.pending(), 0u);
}

TEST(MainThreadQueue, TasksPostedWhileDrainingWaitForTheNextDrain) {
  MainThreadQueue queue;
  std::vector<int> order;
  queue.post([&] {
    order.push_back(1);
    queue.post([&] { order.push_back(3); });
  });
  queue.post([&] { order.push_back(2); });
  EXPECT_EQ(queue.drain(), 2u);
  EXPECT_EQ(order, std::vector<int>({1, 2}));
  EXPECT_EQ(queue.pending(), 1u);
  EXPECT_EQ(queue.drain(), 1u);
  EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

}  // namespace
}  // namespace vorn
