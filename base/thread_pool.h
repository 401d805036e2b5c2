// Threads that take work as it comes: tasks handed over to run later, and
// the shares of a loop, which the caller runs beside every thread of the
// pool that is idle meanwhile. The batch, the Python module and a single
// solve all share their work this way.
#pragma once

#include <pthread.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace polyroots {

// The cores this process may run on, as its affinity mask gives them (under
// taskset -c 0,1 two, whatever the machine has), at least 1.
unsigned usableCores();

// The most threads worth starting for so many jobs: more than a few for each
// core only wait for each other, for locks and for memory.
inline constexpr unsigned kThreadsPerCore = 2;

// The threads to start for jobs, from 1 to kThreadsPerCore per usable core.
unsigned threadsForJobs(unsigned jobs);

class ThreadPool {
 public:
  // Starts up to threads threads, as many of them as the system lets start:
  // none when the first cannot. Each has a small stack, as solving needs
  // little and under a limit on the address space a thread with the usual
  // 8 MiB would not start.
  explicit ThreadPool(unsigned threads);
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;
  // Runs every task posted and not yet run, then joins the threads.
  ~ThreadPool();

  // The threads started.
  unsigned size() const { return static_cast<unsigned>(threads_.size()); }

  // Runs task(worker) on a thread of the pool, worker being its index below
  // size(), in the order posted; with no thread started, on the caller's at
  // once as worker 0. A task must not throw.
  void post(std::function<void(unsigned worker)> task);

  // Calls work(share) for share from 0 to shares - 1 and returns once every
  // call has returned. The caller takes shares in turn, and so does each
  // thread of the pool that is idle meanwhile, before any task posted; so a
  // call made inside a task never waits for a thread that is not there.
  // What a call of work throws is thrown here, once every call taken has
  // returned; the shares not yet taken are then dropped.
  void share(std::size_t shares,
             const std::function<void(std::size_t share)>& work);

 private:
  struct Shares;
  // What a thread is started with.
  struct Start {
    ThreadPool* pool;
    unsigned worker;
  };

  static void* run(void* start);
  void serve(unsigned worker);
  // With mutex_ held: takes the next share of job, and removes job from
  // open_ once its last share is taken.
  std::size_t take(Shares& job);
  // With lock holding mutex_: calls share of job without the lock.
  void call(Shares& job, std::size_t share, std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable wake_;  // a task posted, shares open, or stopping
  std::deque<std::function<void(unsigned)>> tasks_;
  std::vector<Shares*> open_;  // with shares not yet taken, newest last
  bool stopping_ = false;
  std::vector<pthread_t> threads_;
  std::vector<Start> starts_;
};

}  // namespace polyroots
