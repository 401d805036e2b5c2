// Lines of a batch input, read from a file descriptor with bounded memory.
#pragma once

#include <cstddef>
#include <string>

namespace polyroots {

// The longest batch line kept, 256 MiB: room for polynomials of orders in
// the millions. A longer one is reported and skipped.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 28;

class LineReader {
 public:
  enum class Result { line, tooLong, end, error };

  explicit LineReader(int fd) : fd_(fd) {}

  // The next line without its line end (a \r before it is kept). A line
  // longer than kMaxLineLength gives tooLong and an empty text; a failed read
  // gives error, with its errno in error().
  Result next(std::string& text);
  int error() const { return error_; }

  // True when no line is buffered and none is waiting to be read, so that
  // next() would wait for the writer of a pipe or a terminal.
  bool wouldWait() const;

 private:
  bool refill();

  int fd_;
  int error_ = 0;
  bool atEnd_ = false;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  char buffer_[1 << 16];
};

}  // namespace polyroots
