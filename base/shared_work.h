// Work split across threads started per call, for loops whose steps write
// only their own results, so that the outcome is the same for every count of
// threads.
#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

namespace polyroots {

// Calls work(share) for share from 0 to shares - 1, shares 1 and up each on a
// thread of its own and share 0 on the caller's. A share whose thread cannot
// start runs on the caller's.
template <typename Work>
void onThreads(std::size_t shares, const Work& work) {
  std::vector<std::jthread> helpers;
  for (std::size_t share = 1; share < shares; ++share) {
    try {
      helpers.emplace_back(work, share);
    } catch (const std::system_error&) {
      work(share);
    }
  }
  if (shares > 0) work(0);
}

// Calls work(k) for k from 0 to count - 1, in contiguous shares on up to
// threads threads, the caller's own among them.
template <typename Work>
void shared(std::size_t count, int threads, const Work& work) {
  const std::size_t shares =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  onThreads(shares, [&](std::size_t share) {
    const std::size_t begin = count * share / shares;
    const std::size_t end = count * (share + 1) / shares;
    for (std::size_t k = begin; k < end; ++k) work(k);
  });
}

// Calls work(k) for k from 0 to count - 1, every threads-th k on the same
// thread: balanced where the cost of k falls as k grows.
template <typename Work>
void interleaved(std::size_t count, int threads, const Work& work) {
  const std::size_t shares =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  onThreads(shares, [&](std::size_t share) {
    for (std::size_t k = share; k < count; k += shares) work(k);
  });
}

}  // namespace polyroots
