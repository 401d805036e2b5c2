// Standard input for the dialogue, read straight from a file descriptor so that
// a failed read keeps its reason: the standard streams report only that
// something failed, never why.
#pragma once

#include <array>
#include <streambuf>

namespace polyroots {

// A read-only stream buffer over an open file descriptor, which it neither
// owns nor closes. A read that fails for any reason but the end of input
// throws std::system_error carrying errno, out of whatever call asked for the
// next character (sgetc, sbumpc, or an istream extraction, which swallows it).
class DescriptorInput : public std::streambuf {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}

 protected:
  int_type underflow() override;

 private:
  int descriptor_;
  std::array<char, 65536> buffer_;
};

}  // namespace polyroots
