// Memory for the working arrays of one call: on the stack up to a few
// kilobytes, which holds them for the orders of the console and beyond, and
// from the heap past that, so that small solves make no allocations.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

namespace polyroots {

class WorkingMemory {
 public:
  WorkingMemory() = default;
  WorkingMemory(const WorkingMemory&) = delete;
  WorkingMemory& operator=(const WorkingMemory&) = delete;

  std::pmr::memory_resource* resource() { return &arena_; }

  // For a call whose arrays hold count items of at most kItemBytes in all:
  // the arena while they fit on the stack, and the heap beyond, where each
  // array is freed as it goes, so that arrays made anew in a loop do not
  // pile up at high orders.
  static constexpr std::size_t kItemBytes = 128;
  std::pmr::memory_resource* resourceFor(std::size_t count) {
    return count <= buffer_.size() / kItemBytes
               ? &arena_
               : std::pmr::new_delete_resource();
  }

 private:
  alignas(std::max_align_t) std::array<std::byte, 4096> buffer_;
  std::pmr::monotonic_buffer_resource arena_{buffer_.data(), buffer_.size()};
};

}  // namespace polyroots
