// Threads that take tasks and shares of loops as they come.
#include "base/thread_pool.h"

#include <sched.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace polyroots {

namespace {

// Solving needs little stack: the working arrays past a few kilobytes are on
// the heap.
constexpr std::size_t kStackBytes = std::size_t{256} << 10;

}  // namespace

unsigned usableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof cores, &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0) return static_cast<unsigned>(count);
  }
  return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned threadsForJobs(unsigned jobs) {
  return std::clamp(jobs, 1u, kThreadsPerCore * usableCores());
}

// One call of share: its shares, how far they are taken, and what the first
// failing one threw.
struct ThreadPool::Shares {
  const std::function<void(std::size_t)>& work;
  std::size_t count;
  std::size_t next = 0;     // the first share not taken
  std::size_t running = 0;  // shares taken and not yet returned
  std::exception_ptr failure;
  std::condition_variable finished;  // running fell to 0
};

ThreadPool::ThreadPool(unsigned threads) {
  pthread_attr_t attributes;
  if (threads == 0 || pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, kStackBytes) == 0) {
    // The starts stay where they are while the threads read them.
    starts_.reserve(threads);
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
      starts_.push_back({this, i});
      pthread_t thread;
      if (pthread_create(&thread, &attributes, &run, &starts_.back()) != 0)
        break;
      threads_.push_back(thread);
    }
  }
  pthread_attr_destroy(&attributes);
}

ThreadPool::~ThreadPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (const pthread_t thread : threads_) pthread_join(thread, nullptr);
}

void* ThreadPool::run(void* start) {
  const Start& self = *static_cast<const Start*>(start);
  self.pool->serve(self.worker);
  return nullptr;
}

void ThreadPool::serve(unsigned worker) {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock,
               [&] { return !open_.empty() || !tasks_.empty() || stopping_; });
    if (!open_.empty()) {
      Shares& job = *open_.back();
      call(job, take(job), lock);
    } else if (!tasks_.empty()) {
      std::function<void(unsigned)> task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task(worker);
      lock.lock();
    } else {
      return;
    }
  }
}

std::size_t ThreadPool::take(Shares& job) {
  const std::size_t share = job.next++;
  if (job.next == job.count) std::erase(open_, &job);
  ++job.running;
  return share;
}

void ThreadPool::call(Shares& job, std::size_t share,
                      std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  std::exception_ptr failure;
  try {
    job.work(share);
  } catch (...) {
    failure = std::current_exception();
  }
  lock.lock();
  if (failure && !job.failure) {
    job.failure = std::move(failure);
    if (job.next < job.count) {
      job.next = job.count;
      std::erase(open_, &job);
    }
  }
  // Notified with the lock held: the caller cannot return, and end job,
  // before this thread lets go of it.
  if (--job.running == 0) job.finished.notify_all();
}

void ThreadPool::post(std::function<void(unsigned worker)> task) {
  if (threads_.empty()) {
    task(0);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void ThreadPool::share(std::size_t shares,
                       const std::function<void(std::size_t share)>& work) {
  if (threads_.empty() || shares < 2) {
    for (std::size_t share = 0; share < shares; ++share) work(share);
    return;
  }
  Shares job{.work = work, .count = shares, .failure = {}, .finished = {}};
  std::unique_lock lock(mutex_);
  open_.push_back(&job);
  wake_.notify_all();
  while (job.next < job.count) call(job, take(job), lock);
  job.finished.wait(lock, [&] { return job.running == 0; });
  if (job.failure) std::rethrow_exception(job.failure);
}

}  // namespace polyroots
