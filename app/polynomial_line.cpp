// Coefficients given as text outside the dialogue: a word each, or one
// batch line with an optional key.
#include "app/polynomial_line.h"

#include <cstdio>
#include <utility>

#include "app/input_parsing.h"

namespace polyroots {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

namespace {

// The dialogue's message for a rejected answer with the word named:
// "Invalid input: not a number." becomes
// "Invalid input: not a number: \"abc\"."
std::string namingWord(std::string message, std::string_view word) {
  if (message.ends_with('.')) message.pop_back();
  return message + ": " + quotedWord(word) + ".";
}

// The rejection of a word, with the dialogue's reason and message for it.
Solution rejectedWord(NumberAnswer number, std::string_view word) {
  Solution rejected;  // Status::invalidInput
  rejected.reason = number.reason;
  rejected.message = namingWord(std::move(number.error), word);
  return rejected;
}

}  // namespace

ParsedWords parseWords(const std::vector<std::string_view>& words) {
  // A polynomial of the wrong order is rejected by solve itself, before any
  // of its coefficients is looked at, as the dialogue reads the order first.
  if (words.empty()) {
    // A keyed line that holds only its key.
    Solution rejected;  // Status::invalidInput
    rejected.reason = Reason::wrongOrder;
    rejected.message = "Invalid input: no coefficients.";
    return {{}, std::move(rejected), {}};
  }
  if (words.size() < 2) return {std::vector<double>(words.size()), {}, {}};
  ParsedWords parsed;
  std::vector<std::complex<double>> values;
  values.reserve(words.size());
  bool complex = false;
  for (const std::string_view word : words) {
    CoefficientAnswer number = parseCoefficient(std::string(word));
    if (number.reason != Reason::none) {
      parsed.rejected = rejectedWord(
          {.value = 0.0, .reason = number.reason, .error = number.error}, word);
      return parsed;
    }
    complex = complex || number.complex;
    values.push_back(number.value);
  }
  if (complex) {
    parsed.complexCoefficients = std::move(values);
    return parsed;
  }
  parsed.coefficients.reserve(values.size());
  for (const std::complex<double> c : values) {
    parsed.coefficients.push_back(c.real());
  }
  return parsed;
}

Solution solveWords(const std::vector<std::string_view>& words,
                    const Options& options) {
  ParsedWords parsed = parseWords(words);
  if (parsed.rejected) return *std::move(parsed.rejected);
  if (!parsed.complexCoefficients.empty()) {
    return solve(parsed.complexCoefficients, options);
  }
  return solve(parsed.coefficients, options);
}

std::string joined(const std::vector<std::string_view>& words) {
  std::string text;
  for (const std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

KeyedExpression splitKeyedExpression(std::string_view line) {
  line = trimmed(line);
  std::size_t end = 0;
  while (end < line.size() && !isBlank(line[end]) && line[end] != ',') ++end;
  KeyedExpression keyed{.key = std::string(line.substr(0, end)),
                        .expression = trimmed(line.substr(end))};
  if (keyed.expression.starts_with(',')) {
    keyed.expression = trimmed(keyed.expression.substr(1));
  }
  return keyed;
}

std::vector<std::string_view> argumentWords(
    const std::vector<std::string>& arguments) {
  std::vector<std::string_view> words;
  for (const std::string& argument : arguments) {
    const std::vector<std::string_view> parts = splitBatchLine(argument);
    if (parts.empty()) {
      words.emplace_back(argument);  // "" or blanks only: not a number
    } else {
      words.insert(words.end(), parts.begin(), parts.end());
    }
  }
  return words;
}

std::optional<Solution> rejectedLoneWord(
    const std::vector<std::string_view>& words) {
  if (words.size() != 1) return std::nullopt;
  NumberAnswer number = parseNumber(std::string(words.front()));
  if (number.reason == Reason::none) return std::nullopt;
  Solution rejected = rejectedWord(std::move(number), words.front());
  // A "-" alone is most likely meant as standard input.
  if (words.front() == "-") {
    rejected.message =
        "Invalid input: not a number: \"-\" (standard input needs "
        "--batch).";
  }
  return rejected;
}

Solution solveArguments(const std::vector<std::string>& arguments,
                        const Options& options) {
  const std::vector<std::string_view> words = argumentWords(arguments);
  if (auto rejected = rejectedLoneWord(words)) return *std::move(rejected);
  return solveWords(words, options);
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

std::string_view keyOfLineStart(std::string_view start) {
  std::size_t begin = 0;
  while (begin < start.size() && isBlank(start[begin])) ++begin;
  std::size_t end = begin;
  while (end < start.size() && !isBlank(start[end]) && start[end] != ',') {
    ++end;
  }
  return end < start.size() ? start.substr(begin, end - begin)
                            : std::string_view();
}

std::string takeKey(std::vector<std::string_view>& words) {
  if (words.empty()) return {};
  std::string key(words.front());
  words.erase(words.begin());
  return key;
}

}  // namespace polyroots
