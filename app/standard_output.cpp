// Standard output that keeps the reason of a failed write.
#include "app/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace polyroots {

FileDescriptorBuffer::FileDescriptorBuffer(int fd) : fd_(fd) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

// Loops because write may take only part of the bytes; once error_ is set it returns false without
// touching the descriptor.
bool FileDescriptorBuffer::writeAll(const char* text, std::size_t count) {
  while (count > 0 && error_ == 0) {
    const ssize_t written = ::write(fd_, text, count);
    if (written < 0) {
      // An interrupted call wrote nothing, so the same bytes are tried again; another errno ends
      // the loop through its condition.
      if (errno != EINTR) error_ = errno;
      continue;
    }
    text += written;
    count -= static_cast<std::size_t>(written);
  }
  return error_ == 0;
}

bool FileDescriptorBuffer::drain() {
  const bool ok = writeAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  // Reset even after a failure, so unwritten bytes are dropped, not retried.
  setp(buffer_, buffer_ + sizeof buffer_);
  return ok;
}

FileDescriptorBuffer::int_type FileDescriptorBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // An eof argument asks only for the drain, and not_eof keeps the result from reading as failure.
  if (traits_type::eq_int_type(c, traits_type::eof())) {
    return traits_type::not_eof(c);
  }
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FileDescriptorBuffer::xsputn(const char* text,
                                             std::streamsize count) {
  if (count <= epptr() - pptr()) {
    std::memcpy(pptr(), text, static_cast<std::size_t>(count));
    pbump(static_cast<int>(count));
    return count;
  }
  // Pending bytes go first to keep the order: with 65000 of 65536 used, 600 more drain the buffer,
  // then bypass it.
  if (!drain() || !writeAll(text, static_cast<std::size_t>(count))) return 0;
  return count;
}

int FileDescriptorBuffer::sync() { return drain() ? 0 : -1; }

int finishOutput(std::ostream& out, const FileDescriptorBuffer& buffer,
                 int status) {
  // Buffered bytes may fail only here, so the flush precedes the error check.
  out.flush();
  if (buffer.error() == 0) return status;
  if (buffer.error() != EPIPE) {
    std::fprintf(stderr, "polyroots: write error: %s\n",
                 std::strerror(buffer.error()));
  }
  return 1;
}

}  // namespace polyroots
