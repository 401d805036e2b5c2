#include "line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace polyroots {

bool LineReader::refill() {
  while (!atEnd_ && error_ == 0) {
    const ssize_t count = ::read(fd_, buffer_, sizeof buffer_);
    if (count > 0) {
      position_ = 0;
      size_ = static_cast<std::size_t>(count);
      return true;
    }
    if (count == 0) {
      atEnd_ = true;
    } else if (errno != EINTR) {
      error_ = errno;
    }
  }
  return false;
}

bool LineReader::wouldWait() const {
  if (position_ < size_ || atEnd_ || error_ != 0) return false;
  pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
  return ::poll(&ready, 1, 0) == 0;
}

LineReader::Result LineReader::next(std::string& text) {
  text.clear();
  bool started = false;
  bool tooLong = false;
  for (;;) {
    if (position_ == size_ && !refill()) {
      if (error_ != 0) return Result::error;
      if (!started) return Result::end;
      break;  // the last line has no line end
    }
    started = true;
    const char* begin = buffer_ + position_;
    const std::size_t available = size_ - position_;
    const void* newline = std::memchr(begin, '\n', available);
    const std::size_t length =
        newline ? static_cast<std::size_t>(static_cast<const char*>(newline) -
                                           begin)
                : available;
    if (!tooLong && text.size() + length > kMaxLineLength) {
      tooLong = true;
      text.clear();
    }
    if (!tooLong) text.append(begin, length);
    position_ += length;
    if (newline) {
      ++position_;
      break;
    }
  }
  return tooLong ? Result::tooLong : Result::line;
}

}  // namespace polyroots
