#include "polynomial_line.h"

#include <utility>

#include "input_parsing.h"
#include "polyroots/root_finder.h"

namespace polyroots {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

Solution solveWords(const std::vector<std::string_view>& words,
                    const Options& options) {
  // A polynomial of the wrong order is rejected by solve itself, before any
  // of its coefficients is looked at, as the dialogue reads the order first.
  if (words.size() < 2 || words.size() > kArrayCapacity) {
    return solve(std::vector<double>(words.size()), options);
  }
  std::vector<double> coefficients;
  coefficients.reserve(words.size());
  for (const std::string_view word : words) {
    NumberAnswer number = parseNumber(std::string(word));
    if (!number.error.empty()) {
      Solution rejected;  // Status::invalidInput
      rejected.message = std::move(number.error);
      return rejected;
    }
    coefficients.push_back(number.value);
  }
  return solve(coefficients, options);
}

std::vector<std::string_view> splitBatchLine(std::string_view line) {
  std::vector<std::string_view> words;
  line = trimmed(line);
  while (!line.empty()) {
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end]) && line[end] != ',') ++end;
    words.push_back(line.substr(0, end));
    line = trimmed(line.substr(end));
    if (!line.empty() && line.front() == ',') {
      line = trimmed(line.substr(1));
      // A comma always ends a field, so one at the end leaves an empty one.
      if (line.empty()) words.emplace_back();
    }
  }
  return words;
}

}  // namespace polyroots
