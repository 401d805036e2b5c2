// Standard output that remembers why a write failed, so that a lost result
// is never reported as success.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>

namespace polyroots {

// A stream buffer over a file descriptor. After the first failed write it
// writes nothing more and keeps the errno of that failure.
class FileDescriptorBuffer : public std::streambuf {
 public:
  explicit FileDescriptorBuffer(int fd);
  FileDescriptorBuffer(const FileDescriptorBuffer&) = delete;
  FileDescriptorBuffer& operator=(const FileDescriptorBuffer&) = delete;

  // 0 while every write succeeded; the errno of the first failure after.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  bool writeAll(const char* text, std::size_t count);
  bool drain();

  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Flushes out and ends the run as its status says, unless a write failed:
// then one line "polyroots: write error: <reason>" goes to standard error and
// the status becomes 1. A reader that closed the pipe ends the run quietly.
int finishOutput(std::ostream& out, const FileDescriptorBuffer& buffer,
                 int status);

}  // namespace polyroots
