#include "sys/worker_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

namespace pelmora {
namespace {

auto deadline() {
  return std::chrono::steady_clock::now() + std::chrono::seconds(10);
}

TEST(WorkerThreadTest, RunsOnceStartedAtTheLowestPriorityAndEndsOnItsOwn) {
  std::atomic<bool> ran{false};
  std::atomic<int> niceness{0};
  std::atomic<bool> other_thread{false};
  const auto caller = std::this_thread::get_id();
  const int caller_niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  WorkerThread worker = WorkerThread::create([&](const WorkerThread&) {
    niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    other_thread = std::this_thread::get_id() != caller;
    ran = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(worker.finished());

  worker.start();
  worker.start();
  ASSERT_TRUE(worker.wait_finished(deadline()));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(niceness, kWorkerNiceness);
  EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())), caller_niceness);

  // The handle outlives the thread; a late stop request changes nothing.
  worker.terminate();
  EXPECT_TRUE(worker.finished());
}

TEST(WorkerThreadTest, BodyEndsWhenItSeesTheTerminateRequest) {
  std::atomic<bool> running{false};
  WorkerThread worker = WorkerThread::create([&](const WorkerThread& self) {
    running = true;
    while (!self.terminated()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  worker.start();
  while (!running) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(
      worker.wait_finished(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
  WorkerThread copy = worker;
  copy.terminate();
  EXPECT_TRUE(worker.terminated());
  EXPECT_TRUE(worker.wait_finished(deadline()));
}

TEST(WorkerThreadTest, RunIdentifiersAreNeverZeroNorRepeated) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    const WorkerThread worker = WorkerThread::create([](const WorkerThread&) {});
    EXPECT_NE(worker.id(), 0u);
    EXPECT_TRUE(seen.insert(worker.id()).second);
    EXPECT_TRUE(seen.insert(next_run_id()).second);
  }
  EXPECT_EQ(WorkerThread().id(), 0u);
}

}  // namespace
}  // namespace pelmora
