// A word of the input as a one-line message shows it, for every part that
// names a word it could not read.
#pragma once

#include <string>
#include <string_view>

namespace polyroots {

// The word in double quotes, as a message shows it: a quote or backslash
// escaped by a backslash, any byte outside printable ASCII as \xHH, and
// only the first 40 characters of a longer word, "..." inside the quotes
// marking the cut.
std::string quotedWord(std::string_view word);

}  // namespace polyroots
