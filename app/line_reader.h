// Lines of a batch input, read from a file descriptor with bounded memory.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace polyroots {

// The longest batch line kept, line end excluded; a longer one is reported
// with its first so many bytes, and the rest is skipped. Memory stays within a
// few times this per line in flight. docs/command-line.md, the man page and
// --help give it as 1 MiB.
inline constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

class LineReader {
 public:
  enum class Result {
    line,      // a polynomial line, in text
    skipped,   // a blank line or a comment
    tooLong,   // a line that is neither, longer than kMaxLineLength; text
               // holds its first kMaxLineLength bytes
    end,       // the input has ended
    error,     // a read failed, with its errno in error()
    wouldWait  // no whole line is buffered and the input has none ready
  };

  explicit LineReader(int fd) : fd_(fd) {}
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // The next line. A line ends at \n, at \r\n or at a lone \r (as in old Mac
  // files), and text holds it without its line end until the next call. A
  // line is skipped when its first byte that is not a space or a tab is #,
  // or when it has none, however long it is. Without wait, a line that would
  // have to wait for the writer of a pipe or a terminal gives wouldWait,
  // whether or not its beginning has arrived; with wait, next() waits.
  Result next(std::string_view& text, bool wait);

  int error() const { return error_; }

 private:
  // One read into the buffer; false at the end, after an error, or when the
  // read would wait and wait is false.
  bool fill(bool wait);
  // Takes the bytes up to the next line end, or all that is buffered.
  // Returns whether the line has ended.
  bool takeSegment(std::string_view& segment);
  Result finishLine(std::string_view line);
  Result finishLongLine();
  void noteFirstByte(std::string_view segment);

  int fd_;
  int error_ = 0;
  bool atEnd_ = false;
  bool afterCarriageReturn_ = false;  // a \n that comes next ends nothing
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  // The beginning of a line that runs past the buffer, up to
  // kMaxLineLength bytes.
  std::string partial_;
  bool started_ = false;  // part of the current line has been taken
  bool tooLong_ = false;  // the current line is past kMaxLineLength
  // What a line past the limit is, by its first byte that is not blank.
  enum class LongLine { blank, comment, polynomial };
  LongLine longLine_ = LongLine::blank;
  char buffer_[1 << 16];
};

}  // namespace polyroots
