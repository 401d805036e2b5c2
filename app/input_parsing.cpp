// Checks on the answers typed at the dialogue's prompts: the order and the
// coefficients.
#include "app/input_parsing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace polyroots {

namespace {

bool isDigit(char c) {
  // isdigit is undefined for most negative values, hence the cast.
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool isSign(char c) { return c == '+' || c == '-'; }

// Advances pos past a run of digits and returns how many there were.
std::size_t skipDigits(const std::string& text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && isDigit(text[pos])) ++pos;
  return pos - start;
}

}  // namespace

bool isWholeNumber(const std::string& token) {
  std::size_t pos = 0;
  if (pos < token.size() && isSign(token[pos])) ++pos;
  return skipDigits(token, pos) > 0 && pos == token.size();
}

std::string plainDecimal(const std::string& wholeNumber) {
  const bool negative = wholeNumber[0] == '-';
  const std::size_t firstDigit = isSign(wholeNumber[0]) ? 1 : 0;
  const std::size_t firstNonZero =
      wholeNumber.find_first_not_of('0', firstDigit);
  // Only zeros follow the sign, so "-000" gives "0" without a minus.
  if (firstNonZero == std::string::npos) return "0";
  std::string plain = negative ? "-" : "";
  plain.append(wholeNumber, firstNonZero);
  return plain;
}

bool isDecimalNumber(const std::string& token) {
  std::size_t pos = 0;
  if (pos < token.size() && isSign(token[pos])) ++pos;
  // Digits on both sides of the point count together, so "5." and ".5" pass but "." fails.
  std::size_t digits = skipDigits(token, pos);
  if (pos < token.size() && token[pos] == '.') {
    ++pos;
    digits += skipDigits(token, pos);
  }
  if (digits == 0) return false;
  if (pos < token.size() && (token[pos] == 'e' || token[pos] == 'E')) {
    ++pos;
    if (pos < token.size() && isSign(token[pos])) ++pos;
    // An exponent mark needs digits after it: "1e" and "1e+" fail.
    if (skipDigits(token, pos) == 0) return false;
  }
  return pos == token.size();
}

double decimalValue(const std::string& decimalNumber) {
  // strtod rounds to nearest and gives an infinity on overflow; the
  // underflow it reports is a rounding towards zero, which is wanted here.
  return std::strtod(decimalNumber.c_str(), nullptr);
}

namespace {

// A decimal number as 0.D * 10^X, D its significant digits without leading
// or trailing zeros (empty for zero).
struct SignificantDigits {
  std::string digits;
  long long exponent = 0;  // X
};

// The exponent written is clamped far beyond the range of a double.
constexpr long long kExponentClamp = 1000000000;

SignificantDigits significantDigits(const std::string& decimalNumber) {
  std::size_t pos = isSign(decimalNumber[0]) ? 1 : 0;
  std::string digits;
  long long point = 0;  // digits before the point
  for (; pos < decimalNumber.size() && decimalNumber[pos] != 'e' &&
         decimalNumber[pos] != 'E';
       ++pos) {
    if (decimalNumber[pos] == '.') {
      point = static_cast<long long>(digits.size());
      continue;
    }
    digits += decimalNumber[pos];
  }
  if (decimalNumber.find('.') == std::string::npos) {
    point = static_cast<long long>(digits.size());
  }
  long long written = 0;
  if (pos < decimalNumber.size()) {
    const bool negative = decimalNumber[pos + 1] == '-';
    for (std::size_t i = pos + 1; i < decimalNumber.size(); ++i) {
      if (isDigit(decimalNumber[i])) {
        written =
            std::min(written * 10 + (decimalNumber[i] - '0'), kExponentClamp);
      }
    }
    if (negative) written = -written;
  }
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return {};
  const std::size_t last = digits.find_last_not_of('0');
  return {.digits = digits.substr(first, last - first + 1),
          .exponent = point - static_cast<long long>(first) + written};
}

// The exact value of a finite double, as significantDigits gives it:
// printing rounds to the digits asked, and 800 are more than any double's
// exact expansion has (at most 767 significant digits).
SignificantDigits exactDigits(double value) {
  char text[900];
  std::snprintf(text, sizeof text, "%.800e", std::fabs(value));
  return significantDigits(text);
}

}  // namespace

bool holdsMoreThanADouble(const std::string& decimalNumber) {
  const SignificantDigits written = significantDigits(decimalNumber);
  if (written.digits.empty()) return false;
  const double value = decimalValue(decimalNumber);
  if (!std::isfinite(value)) return false;
  constexpr long long kMostExactDigits = 17;
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  // Written as an integer: digits alone, no point and no exponent.
  const bool integer = decimalNumber.find_first_of(".eE") == std::string::npos;
  const bool suspect =
      static_cast<long long>(written.digits.size()) > kMostExactDigits ||
      (integer && std::fabs(value) >= kExactIntegers);
  if (!suspect) return false;
  const SignificantDigits exact = exactDigits(value);
  return exact.digits != written.digits || exact.exponent != written.exponent;
}

NumberAnswer parseNumber(const std::string& answer) {
  if (!isDecimalNumber(answer)) {
    return {.reason = Reason::notANumber,
            .error = "Invalid input: not a number."};
  }
  const double value = decimalValue(answer);
  // The spelling check has already excluded nan, so this catches overflow only, as with "1e999".
  if (!std::isfinite(value)) {
    return {.reason = Reason::infinite, .error = "Number out of range."};
  }
  return {.value = value, .reason = Reason::none, .error = {}};
}

namespace {

bool isImaginaryUnit(char c) { return c == 'i' || c == 'j'; }

// An optional sign and an unsigned decimal number, or the sign alone, which
// stands for 1: the coefficient of an imaginary unit.
bool isImaginaryCoefficient(const std::string& text) {
  const std::size_t digits = !text.empty() && isSign(text[0]) ? 1 : 0;
  if (digits == text.size()) return true;
  return !isSign(text[digits]) && isDecimalNumber(text);
}

double imaginaryCoefficientValue(const std::string& text) {
  if (text.empty() || text == "+") return 1.0;
  if (text == "-") return -1.0;
  return decimalValue(text);
}

}  // namespace

CoefficientAnswer parseCoefficient(const std::string& word) {
  const NumberAnswer real = parseNumber(word);
  if (isDecimalNumber(word)) {
    return {.value = real.value,
            .complex = false,
            .reason = real.reason,
            .error = real.error};
  }
  CoefficientAnswer answer{.value = 0.0,
                           .complex = true,
                           .reason = Reason::notANumber,
                           .error = "Invalid input: not a number."};
  if (word.empty() || !isImaginaryUnit(word.back())) return answer;
  const std::string rest = word.substr(0, word.size() - 1);
  // The real part ends at the last sign that starts no exponent, and is
  // not the word's first character.
  std::size_t split = std::string::npos;
  for (std::size_t i = rest.size(); i-- > 1;) {
    if (isSign(rest[i]) && rest[i - 1] != 'e' && rest[i - 1] != 'E') {
      split = i;
      break;
    }
  }
  const std::string realPart =
      split == std::string::npos ? "" : rest.substr(0, split);
  const std::string imaginaryPart =
      split == std::string::npos ? rest : rest.substr(split);
  if ((!realPart.empty() && !isDecimalNumber(realPart)) ||
      !isImaginaryCoefficient(imaginaryPart)) {
    return answer;
  }
  answer.value = {realPart.empty() ? 0.0 : decimalValue(realPart),
                  imaginaryCoefficientValue(imaginaryPart)};
  if (!std::isfinite(answer.value.real()) ||
      !std::isfinite(answer.value.imag())) {
    answer.reason = Reason::infinite;
    answer.error = "Number out of range.";
    return answer;
  }
  answer.reason = Reason::none;
  answer.error.clear();
  return answer;
}

}  // namespace polyroots
