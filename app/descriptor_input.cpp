// Standard input for the dialogue, read from the file descriptor itself so
// that a read error keeps its reason.
#include "app/descriptor_input.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace polyroots {

DescriptorInput::int_type DescriptorInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  ssize_t count;
  do {
    count = ::read(descriptor_, buffer_.data(), buffer_.size());
  } while (count < 0 && errno == EINTR);
  if (count < 0) throw std::system_error(errno, std::generic_category());
  if (count == 0) return traits_type::eof();
  // A short read suffices: the area spans only the bytes that arrived.
  setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
  return traits_type::to_int_type(*gptr());
}

}  // namespace polyroots
