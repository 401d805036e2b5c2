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

// Calls work(part) for part from 0 to parts - 1, parts 1 and up each on a
// thread of its own and part 0 on the caller's. A part whose thread cannot
// start runs on the caller's.
template <typename Work>
void onThreads(std::size_t parts, const Work& work) {
  std::vector<std::jthread> helpers;
  for (std::size_t part = 1; part < parts; ++part) {
    try {
      helpers.emplace_back(work, part);
    } catch (const std::system_error&) {
      work(part);
    }
  }
  if (parts > 0) work(0);
}

// Calls work(k) for k from 0 to count - 1, in contiguous shares on up to
// threads threads, the caller's own among them.
template <typename Work>
void shared(std::size_t count, int threads, const Work& work) {
  const std::size_t parts =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  onThreads(parts, [&](std::size_t part) {
    for (std::size_t k = count * part / parts; k < count * (part + 1) / parts;
         ++k) {
      work(k);
    }
  });
}

// Calls work(k) for k from 0 to count - 1, every threads-th k on the same
// thread: balanced where the cost of k falls as k grows.
template <typename Work>
void interleaved(std::size_t count, int threads, const Work& work) {
  const std::size_t parts =
      std::min(count, static_cast<std::size_t>(std::max(threads, 1)));
  onThreads(parts, [&](std::size_t part) {
    for (std::size_t k = part; k < count; k += parts) work(k);
  });
}

}  // namespace polyroots
