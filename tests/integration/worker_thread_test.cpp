/*
 * Checks WorkerThread against real threads. Its body runs only after start, on another thread at
 * kWorkerNiceness, and can poll terminated() to end early. Copies of a handle share one thread's
 * state. An exception that escapes the body ends only that thread and is reported on stderr. Each
 * created worker gets an id that is nonzero, unique and distinct from the values next_run_id hands
 * out.
 */
#include "sys/worker_thread.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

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
  // Niceness is per thread on Linux, so it is read for the calling thread's tid.
  const int caller_niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
  WorkerThread worker = WorkerThread::create([&](const WorkerThread&) {
    niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    other_thread = std::this_thread::get_id() != caller;
    ran = true;
  });
  // The body must not run before start, even after a pause.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(ran);
  EXPECT_FALSE(worker.finished());

  worker.start();
  // The repeated start is accepted alongside the first.
  worker.start();
  ASSERT_TRUE(worker.wait_finished(deadline()));
  EXPECT_TRUE(ran);
  EXPECT_TRUE(other_thread);
  EXPECT_EQ(niceness, kWorkerNiceness);
  // Only the worker is lowered; the caller keeps its niceness.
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
  // The body loops until asked to stop, so a short wait has to time out.
  EXPECT_FALSE(
      worker.wait_finished(std::chrono::steady_clock::now() + std::chrono::milliseconds(20)));
  WorkerThread copy = worker;
  // A copy's terminate reaches the original, so the two share one state.
  copy.terminate();
  EXPECT_TRUE(worker.terminated());
  EXPECT_TRUE(worker.wait_finished(deadline()));
}

TEST(WorkerThreadTest, AnEscapingExceptionEndsOnlyTheWorkerAndSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    const char* reported;
  };
  const std::vector<Case> cases{
      {"std", [] { throw std::runtime_error("no client"); }, "ended by an error: no client"},
      {"other", [] { throw 42; }, "ended by an unknown error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> unwound{false};
    struct SetOnExit {
      std::atomic<bool>& flag;
      ~SetOnExit() { flag = true; }
    };
    ::testing::internal::CaptureStderr();
    WorkerThread worker = WorkerThread::create([&](const WorkerThread&) {
      SetOnExit guard{unwound};
      c.fail();
    });
    worker.start();
    const bool finished = worker.wait_finished(deadline());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(finished);
    // The guard's destructor ran, so the stack was unwound before the thread ended.
    EXPECT_TRUE(unwound);
    EXPECT_NE(err.find(c.reported), std::string::npos) << err;
  }
}

TEST(WorkerThreadTest, RunIdentifiersAreNeverZeroNorRepeated) {
  std::set<std::uint32_t> seen;
  for (int i = 0; i < 100; ++i) {
    const WorkerThread worker = WorkerThread::create([](const WorkerThread&) {});
    EXPECT_NE(worker.id(), 0u);
    EXPECT_TRUE(seen.insert(worker.id()).second);
    // Ids from create and from next_run_id come from one sequence that never repeats.
    EXPECT_TRUE(seen.insert(next_run_id()).second);
  }
  // A default-constructed handle has id 0, the value no created worker gets.
  EXPECT_EQ(WorkerThread().id(), 0u);
}

}  // namespace
}  // namespace pelmora
