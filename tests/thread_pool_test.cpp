// The pool of threads that every shared loop runs on: each share called
// once, calls inside tasks that never wait for a thread not there, failures
// handed back to the caller, and the bound that the calling thread's way of
// sharing sets on a solve.
#include "base/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "base/shared_work.h"

namespace polyroots {
namespace {

// Under taskset -c 0 a process may run on one core, whatever the machine has.
TEST(UsableCores, CountsTheCoresOfTheAffinityMask) {
  cpu_set_t all;
  ASSERT_EQ(::sched_getaffinity(0, sizeof all, &all), 0);
  if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one core only";
  cpu_set_t one;
  CPU_ZERO(&one);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  CPU_SET(first, &one);
  if (::sched_setaffinity(0, sizeof one, &one) != 0)
    GTEST_SKIP() << "the mask cannot be set here";
  EXPECT_EQ(usableCores(), 1u);
  ASSERT_EQ(::sched_setaffinity(0, sizeof all, &all), 0);
  EXPECT_EQ(usableCores(), static_cast<unsigned>(CPU_COUNT(&all)));
}

TEST(ThreadPool, CallsEveryShareOnceForAnyCountOfThreads) {
  for (const unsigned threads : {0u, 1u, 4u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    ThreadPool pool(threads);
    EXPECT_EQ(pool.size(), threads);
    std::vector<std::atomic<int>> calls(100);
    pool.share(calls.size(), [&](std::size_t share) { ++calls[share]; });
    for (std::size_t share = 0; share < calls.size(); ++share)
      EXPECT_EQ(calls[share], 1) << "share " << share;
  }
}

// Every thread of the pool runs a task that shares a loop of its own and
// waits for it: the loops finish on their callers' threads.
TEST(ThreadPool, LoopsSharedInsideTasksNeverWaitForAnIdleThread) {
  ThreadPool pool(3);
  std::mutex mutex;
  std::condition_variable allDone;
  int tasksDone = 0;
  std::atomic<int> steps = 0;
  constexpr int kTasks = 12;
  for (int t = 0; t < kTasks; ++t) {
    pool.post([&](unsigned worker) {
      EXPECT_LT(worker, pool.size());
      pool.share(50, [&](std::size_t) { ++steps; });
      const std::lock_guard lock(mutex);
      ++tasksDone;
      allDone.notify_one();
    });
  }
  std::unique_lock lock(mutex);
  allDone.wait(lock, [&] { return tasksDone == kTasks; });
  EXPECT_EQ(steps, kTasks * 50);
}

TEST(ThreadPool, ShareThrowsWhatAShareThrewOnceTheOthersReturned) {
  ThreadPool pool(4);
  std::atomic<int> running = 0;
  EXPECT_THROW(pool.share(64,
                          [&](std::size_t share) {
                            ++running;
                            if (share == 5) {
                              --running;
                              throw std::runtime_error("share 5");
                            }
                            --running;
                          }),
               std::runtime_error);
  EXPECT_EQ(running, 0);
  // The pool serves on after a failure.
  std::atomic<int> calls = 0;
  pool.share(8, [&](std::size_t) { ++calls; });
  EXPECT_EQ(calls, 8);
}

TEST(ThreadPool, TasksPostedRunBeforeThePoolEnds) {
  std::atomic<int> ran = 0;
  {
    ThreadPool pool(2);
    for (int t = 0; t < 20; ++t) pool.post([&](unsigned) { ++ran; });
  }
  EXPECT_EQ(ran, 20);
  ThreadPool none(0);
  none.post([&](unsigned worker) { ran += 1 + static_cast<int>(worker); });
  EXPECT_EQ(ran, 21);  // at once, on the caller's thread, as worker 0
}

TEST(SharedWork, BoundAndStopComeFromTheInnermostScope) {
  EXPECT_EQ(boundedThreads(12), 12);
  std::stop_source stop;
  const WorkSharing outer{.pool = nullptr, .threads = 3, .stop = {}};
  const SharingScope outerScope(outer);
  EXPECT_EQ(boundedThreads(12), 3);
  EXPECT_EQ(boundedThreads(2), 2);
  {
    const WorkSharing inner{
        .pool = nullptr, .threads = 0, .stop = stop.get_token()};
    const SharingScope innerScope(inner);
    EXPECT_EQ(boundedThreads(12), 12);
    std::vector<int> done(10, 0);
    shared(done.size(), 4, [&](std::size_t k) { done[k] = 1; });
    EXPECT_EQ(std::count(done.begin(), done.end(), 1), 10);
    stop.request_stop();
    EXPECT_THROW(shared(done.size(), 1, [&](std::size_t) {}), StopRequested);
    EXPECT_THROW(interleaved(done.size(), 4, [&](std::size_t) {}),
                 StopRequested);
  }
  EXPECT_EQ(boundedThreads(12), 3);
  EXPECT_NO_THROW(throwIfStopped());
}

}  // namespace
}  // namespace polyroots
