// Work split across threads, for loops whose steps write only their own
// results, so that the outcome is the same for every count of threads; and
// the calling thread's way of sharing it: the pool its shares go to, the most
// threads a solve may use, and the request that stops the work.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <stop_token>

#include "base/arithmetic_environment.h"
#include "base/thread_pool.h"

namespace polyroots {

// How the work of the calling thread is shared.
struct WorkSharing {
  // The threads its shares go to; none: threads started for each loop.
  ThreadPool* pool = nullptr;
  // The most threads that one solve may use, its caller's among them; 0
  // bounds none.
  int threads = 0;
  // Once requested, each loop throws StopRequested before its next step.
  std::stop_token stop;
};

// Thrown by the loops below, and by throwIfStopped, once the calling
// thread's work is asked to stop.
struct StopRequested {};

namespace detail {
// In the static block of thread-local storage, which every thread has from
// its start: the library loaded into a program at run time, as the Python
// module is, would otherwise take a thread's copy from the heap at its first
// use, which ends the program where memory has run out.
inline thread_local const WorkSharing* currentSharing
    [[gnu::tls_model("initial-exec")]] = nullptr;
}  // namespace detail

// The calling thread's way of sharing work: the one of the innermost
// SharingScope alive on it, or the default.
inline const WorkSharing& currentSharing() {
  static const WorkSharing kDefault;
  return detail::currentSharing ? *detail::currentSharing : kDefault;
}

// Sets the calling thread's way of sharing work for the life of the scope.
class SharingScope {
 public:
  explicit SharingScope(const WorkSharing& sharing)
      : previous_(detail::currentSharing) {
    detail::currentSharing = &sharing;
  }
  SharingScope(const SharingScope&) = delete;
  SharingScope& operator=(const SharingScope&) = delete;
  ~SharingScope() { detail::currentSharing = previous_; }

 private:
  const WorkSharing* previous_;
};

inline void throwIfStopped() {
  if (currentSharing().stop.stop_requested()) throw StopRequested{};
}

// The threads for one solve that asks for wanted: no more than the calling
// thread's way of sharing allows, at least 1.
inline int boundedThreads(int wanted) {
  const int bound = currentSharing().threads;
  return std::max(bound > 0 ? std::min(wanted, bound) : wanted, 1);
}

// Calls work(share) for share from 0 to shares - 1, on the calling thread and
// the idle threads of its pool, or without a pool on threads started for the
// call; a share whose thread cannot start runs on the caller's.
template <typename Work>
void onThreads(std::size_t shares, const Work& work) {
  if (shares < 2) {
    if (shares == 1) work(0);
    return;
  }
  // Each share runs in the environment the solve is written for, on
  // whichever thread takes it.
  const std::function<void(std::size_t)> call = [&](std::size_t share) {
    const ArithmeticEnvironment environment;
    work(share);
  };
  if (ThreadPool* pool = currentSharing().pool) {
    pool->share(shares, call);
  } else {
    ThreadPool helpers(static_cast<unsigned>(shares - 1));
    helpers.share(shares, call);
  }
}

// Calls work(k) for k from 0 to count - 1, in contiguous shares on up to
// threads threads, the caller's own among them.
template <typename Work>
void shared(std::size_t count, int threads, const Work& work) {
  const std::size_t shares =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  const std::stop_token stop = currentSharing().stop;
  onThreads(shares, [&](std::size_t share) {
    const std::size_t begin = count * share / shares;
    const std::size_t end = count * (share + 1) / shares;
    for (std::size_t k = begin; k < end; ++k) {
      if (stop.stop_requested()) throw StopRequested{};
      work(k);
    }
  });
}

// Calls work(k) for k from 0 to count - 1, every threads-th k on the same
// thread: balanced where the cost of k falls as k grows.
template <typename Work>
void interleaved(std::size_t count, int threads, const Work& work) {
  const std::size_t shares =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  const std::stop_token stop = currentSharing().stop;
  onThreads(shares, [&](std::size_t share) {
    for (std::size_t k = share; k < count; k += shares) {
      if (stop.stop_requested()) throw StopRequested{};
      work(k);
    }
  });
}

}  // namespace polyroots
