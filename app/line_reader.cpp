// Lines of a batch input, read from a file descriptor with bounded memory.
#include "app/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace polyroots {

namespace {

// Cuts the bytes of a descriptor into lines while keeping a bounded part of each. next refills the
// buffer through fill, takes one segment at a time with takeSegment, and has finishLine classify
// the completed line. A line within one buffer is returned as a view of it; a longer one gathers
// in partial_. Its state outlasts a wouldWait result, so the next call resumes the same line. The
// returned text must be used before the next call, which may overwrite what it views.
constexpr const char* kBlanks = " \t";

// Whether a line holds no polynomial: blank, or a comment.
bool isSkipped(std::string_view line) {
  const std::size_t first = line.find_first_not_of(kBlanks);
  return first == std::string_view::npos || line[first] == '#';
}

}  // namespace

// False means an error, the end of input or, without wait, nothing ready yet; next tells them
// apart by error_ and atEnd_.
bool LineReader::fill(bool wait) {
  while (!atEnd_ && error_ == 0) {
    if (!wait) {
      pollfd ready{.fd = fd_, .events = POLLIN, .revents = 0};
      const int count = ::poll(&ready, 1, 0);
      if (count < 0 && errno == EINTR) continue;
      if (count == 0) return false;
    }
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

// Needs at least one unread byte, since it looks at buffer_[position_] unchecked.
bool LineReader::takeSegment(std::string_view& segment) {
  if (afterCarriageReturn_) {
    afterCarriageReturn_ = false;
    if (buffer_[position_] == '\n') ++position_;
  }
  const char* begin = buffer_ + position_;
  const std::size_t available = size_ - position_;
  const void* newline = std::memchr(begin, '\n', available);
  std::size_t length =
      newline
          ? static_cast<std::size_t>(static_cast<const char*>(newline) - begin)
          : available;
  // Searching only up to the newline lets the earlier line end win. A \r ends the line at once,
  // and a \n after it, perhaps in the next read, is dropped then: "a\r\nb\n" gives "a" and "b".
  const void* carriageReturn = std::memchr(begin, '\r', length);
  if (carriageReturn) {
    length = static_cast<std::size_t>(static_cast<const char*>(carriageReturn) -
                                      begin);
    afterCarriageReturn_ = true;
  }
  const bool ended = newline || carriageReturn;
  segment = std::string_view(begin, length);
  position_ += length + (ended ? 1 : 0);
  return ended;
}

void LineReader::noteFirstByte(std::string_view segment) {
  if (longLine_ != LongLine::blank) return;
  const std::size_t first = segment.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return;
  longLine_ = segment[first] == '#' ? LongLine::comment : LongLine::polynomial;
}

LineReader::Result LineReader::finishLine(std::string_view line) {
  started_ = false;
  if (tooLong_) {
    // Saved before the reset, so that an overlong comment or blank line is skipped, not reported
    // as too long.
    const LongLine kind = longLine_;
    tooLong_ = false;
    longLine_ = LongLine::blank;
    return kind == LongLine::polynomial ? Result::tooLong : Result::skipped;
  }
  return isSkipped(line) ? Result::skipped : Result::line;
}

LineReader::Result LineReader::next(std::string_view& text, bool wait) {
  // A line resumed after wouldWait must keep its gathered start.
  if (!started_) partial_.clear();
  for (;;) {
    if (position_ == size_ && !fill(wait)) {
      if (error_ != 0) return Result::error;
      if (!atEnd_) return Result::wouldWait;
      if (!started_) return Result::end;
      text = partial_;  // the last line has no line end
      return finishLine(text);
    }
    std::string_view segment;
    const bool ended = takeSegment(segment);
    // Leaving started_ unset keeps a final \r\n from yielding an extra empty line at the end.
    if (segment.empty() && !ended) continue;  // only the \n of a \r\n
    if (tooLong_) {
      noteFirstByte(segment);
    } else if (partial_.size() + segment.size() > kMaxLineLength) {
      tooLong_ = true;
      noteFirstByte(partial_);
      noteFirstByte(segment);
      // partial_ never exceeds kMaxLineLength, so this subtraction cannot wrap.
      partial_.append(segment.substr(0, kMaxLineLength - partial_.size()));
    } else if (ended && !started_) {
      text = segment;  // the whole line lies in the buffer
      return finishLine(text);
    } else {
      partial_.append(segment);
    }
    started_ = true;
    if (ended) {
      text = partial_;
      return finishLine(text);
    }
  }
}

}  // namespace polyroots
