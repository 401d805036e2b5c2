// A word of the input in double quotes, escaped and cut as messages show it.
#include "base/quoted_word.h"

#include <cstddef>
#include <cstdio>

namespace polyroots {

namespace {

// How much of a longer word a message shows.
constexpr std::size_t kShownLength = 40;

}  // namespace

std::string quotedWord(std::string_view word) {
  std::string text = "\"";
  for (std::size_t i = 0; i < word.size() && i < kShownLength; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    } else {
      text += static_cast<char>(c);
    }
  }
  if (word.size() > kShownLength) text += "...";
  return text + '"';
}

}  // namespace polyroots
