#include "polynomial_line.h"

#include <cmath>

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

ParsedCoefficients parseCoefficients(
    const std::vector<std::string_view>& words) {
  ParsedCoefficients parsed;
  const long long order = static_cast<long long>(words.size()) - 1;
  if (order < 1 || order > kMaxOrder) {
    parsed.error = "Invalid order: n = " + std::to_string(order);
    return parsed;
  }
  parsed.values.reserve(words.size());
  for (const std::string_view word : words) {
    const std::string text(word);
    if (!isDecimalNumber(text)) {
      parsed.error = "Invalid input: not a number.";
      return parsed;
    }
    const double value = decimalValue(text);
    if (!std::isfinite(value)) {
      parsed.error = "Number out of range.";
      return parsed;
    }
    parsed.values.push_back(value);
  }
  return parsed;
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

bool isSkippedBatchLine(std::string_view line) {
  line = trimmed(line);
  return line.empty() || line.front() == '#';
}

}  // namespace polyroots
