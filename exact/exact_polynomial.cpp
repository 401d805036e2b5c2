// Exact rational polynomials from words and from doubles, and the doubles
// nearest to their coefficients.
#include "exact/exact_polynomial.h"

#include <arf.h>
#include <fmpz.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "base/quoted_word.h"

namespace polyroots {

namespace {

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Owns an fmpz_t, 0 at first.
class ExactInteger {
 public:
  ExactInteger() { fmpz_init(value_); }
  ExactInteger(const ExactInteger&) = delete;
  ExactInteger& operator=(const ExactInteger&) = delete;
  ~ExactInteger() { fmpz_clear(value_); }
  fmpz* get() { return value_; }

 private:
  fmpz_t value_;
};

// Owns an arf_t, 0 at first.
class BinaryFloat {
 public:
  BinaryFloat() { arf_init(value_); }
  BinaryFloat(const BinaryFloat&) = delete;
  BinaryFloat& operator=(const BinaryFloat&) = delete;
  ~BinaryFloat() { arf_clear(value_); }
  arf_struct* get() { return value_; }

 private:
  arf_t value_;
};

// The length of the run of digits at the start of text.
std::size_t digitRun(std::string_view text) {
  return static_cast<std::size_t>(
      std::find_if_not(text.begin(), text.end(), isDigit) - text.begin());
}

// Sets value to the integer of the digits, which are not empty.
void setDigits(fmpz_t value, std::string_view digits) {
  const std::string text(digits);
  fmpz_set_str(value, text.c_str(), 10);
}

// value = mantissa * 10^exponent.
void setScaled(fmpq_t value, const fmpz_t mantissa, long exponent) {
  ExactInteger power;
  fmpz_set_ui(power.get(), 10);
  fmpz_pow_ui(power.get(), power.get(), static_cast<ulong>(std::abs(exponent)));
  if (exponent >= 0) {
    fmpz_mul(fmpq_numref(value), mantissa, power.get());
    fmpz_one(fmpq_denref(value));
  } else {
    fmpq_set_fmpz_frac(value, mantissa, power.get());
  }
}

// The word without its sign, a decimal: see readExactNumber.
WordError readDecimal(std::string_view word, fmpq_t value) {
  const std::size_t whole = digitRun(word);
  std::string_view rest = word.substr(whole);
  std::size_t fraction = 0;
  if (!rest.empty() && rest[0] == '.') {
    fraction = digitRun(rest.substr(1));
    rest = rest.substr(1 + fraction);
  }
  if (whole + fraction == 0) return WordError::notANumber;
  long exponent = 0;
  if (!rest.empty()) {
    if (rest[0] != 'e' && rest[0] != 'E') return WordError::notANumber;
    rest = rest.substr(1);
    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
      rest = rest.substr(1);
    }
    const std::size_t digits = digitRun(rest);
    if (digits == 0 || digits != rest.size()) return WordError::notANumber;
    const std::string_view significant =
        rest.substr(std::min(rest.find_first_not_of('0'), rest.size()));
    if (significant.size() > 7) return WordError::outOfRange;
    for (const char c : significant) exponent = exponent * 10 + (c - '0');
    if (exponent > kMaxDecimalExponent) return WordError::outOfRange;
    if (negative) exponent = -exponent;
  }
  std::string digits(word.substr(0, whole));
  if (fraction > 0) digits.append(word.substr(whole + 1, fraction));
  ExactInteger mantissa;
  setDigits(mantissa.get(), digits);
  setScaled(value, mantissa.get(), exponent - static_cast<long>(fraction));
  return WordError::none;
}

// The double of the exact value that has exponent e (2^(e-1) <= |value| <
// 2^e), rounded to nearest with ties to even.
double roundedDouble(const fmpq_t value, long e) {
  // The bits a double keeps at this exponent: 53 when normal, fewer when
  // subnormal (its last bit is 2^-1074).
  const long bits =
      std::min<long>(DBL_MANT_DIG, e - (DBL_MIN_EXP - DBL_MANT_DIG));
  if (e > DBL_MAX_EXP) {
    return fmpq_sgn(value) * std::numeric_limits<double>::infinity();
  }
  if (bits <= 0) {
    // |value| < 2^-1074: 2^-1074 where it lies above half of it, else 0
    // (half of it exactly is a tie, and 0 is even).
    ExactNumber half;
    fmpq_abs(half.get(), value);
    fmpq_mul_2exp(half.get(), half.get(), 1075);
    const bool up = bits == 0 && !fmpq_is_one(half.get());
    return up ? std::copysign(std::numeric_limits<double>::denorm_min(),
                              fmpq_sgn(value))
              : std::copysign(0.0, fmpq_sgn(value));
  }
  BinaryFloat rounded;
  arf_fmpz_div_fmpz(rounded.get(), fmpq_numref(value), fmpq_denref(value), bits,
                    ARF_RND_NEAR);
  // Exact from here: the rounded value has at most the bits a double keeps
  // at its exponent, or overflows to an infinity.
  return arf_get_d(rounded.get(), ARF_RND_NEAR);
}

}  // namespace

long binaryExponent(const fmpq_t value) {
  // Truncation towards zero keeps the value within the same binade.
  BinaryFloat truncated;
  arf_fmpz_div_fmpz(truncated.get(), fmpq_numref(value), fmpq_denref(value),
                    DBL_MANT_DIG, ARF_RND_DOWN);
  return fmpz_get_si(ARF_EXPREF(truncated.get()));
}

WordError readExactNumber(std::string_view word, fmpq_t value) {
  const bool negative = !word.empty() && word[0] == '-';
  if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
    word = word.substr(1);
  }
  const std::size_t slash = word.find('/');
  WordError error = WordError::none;
  if (slash == std::string_view::npos) {
    error = readDecimal(word, value);
  } else {
    const std::string_view numerator = word.substr(0, slash);
    const std::string_view denominator = word.substr(slash + 1);
    if (numerator.empty() || digitRun(numerator) != numerator.size() ||
        denominator.empty() || digitRun(denominator) != denominator.size()) {
      return WordError::notANumber;
    }
    ExactInteger p;
    ExactInteger q;
    setDigits(p.get(), numerator);
    setDigits(q.get(), denominator);
    if (fmpz_is_zero(q.get())) return WordError::zeroDenominator;
    fmpq_set_fmpz_frac(value, p.get(), q.get());
  }
  if (error == WordError::none && negative) fmpq_neg(value, value);
  return error;
}

WordRejection wordRejection(WordError error, std::string_view word) {
  switch (error) {
    case WordError::none:
      break;
    case WordError::zeroDenominator:
      return {Reason::notANumber,
              "Invalid input: division by zero: " + quotedWord(word) + "."};
    case WordError::outOfRange:
      return {Reason::infinite,
              "Number out of range: " + quotedWord(word) + "."};
    case WordError::notANumber:
      break;
  }
  return {Reason::notANumber,
          "Invalid input: not a number: " + quotedWord(word) + "."};
}

ExactReading readExactPolynomial(std::span<const std::string> words) {
  ExactReading reading;
  ExactNumber value;
  const long order = static_cast<long>(words.size()) - 1;
  for (long i = 0; i <= order; ++i) {
    const std::string& word = words[static_cast<std::size_t>(i)];
    const WordError error = readExactNumber(word, value.get());
    if (error == WordError::none) {
      fmpq_poly_set_coeff_fmpq(reading.polynomial.get(), order - i,
                               value.get());
      continue;
    }
    WordRejection rejection = wordRejection(error, word);
    reading.reason = rejection.reason;
    reading.message = std::move(rejection.message);
    reading.polynomial = ExactPolynomial();
    return reading;
  }
  return reading;
}

ExactPolynomial exactFromDoubles(std::span<const double> coefficients) {
  ExactPolynomial p;
  ExactNumber value;
  const long order = static_cast<long>(coefficients.size()) - 1;
  for (long i = 0; i <= order; ++i) {
    // c = m * 2^(e - 53) with m an integer of at most 53 bits, exactly.
    int e = 0;
    const double m =
        std::ldexp(std::frexp(coefficients[static_cast<std::size_t>(i)], &e),
                   DBL_MANT_DIG);
    fmpz_set_d(fmpq_numref(value.get()), m);
    fmpz_one(fmpq_denref(value.get()));
    const long shift = static_cast<long>(e) - DBL_MANT_DIG;
    if (shift >= 0) {
      fmpq_mul_2exp(value.get(), value.get(), static_cast<ulong>(shift));
    } else {
      fmpq_div_2exp(value.get(), value.get(), static_cast<ulong>(-shift));
    }
    fmpq_poly_set_coeff_fmpq(p.get(), order - i, value.get());
  }
  return p;
}

double nearestDouble(const fmpq_t value) {
  if (fmpq_is_zero(value)) return 0.0;
  return roundedDouble(value, binaryExponent(value));
}

PowerScaling powerScaling(std::span<const std::optional<long>> exponents,
                          bool inRange) {
  PowerScaling scaling;
  if (inRange) return scaling;
  const long order = static_cast<long>(exponents.size()) - 1;
  long& s = scaling.rootExponent;
  long& t = scaling.valueExponent;
  long lowest = 0;
  while (!exponents[static_cast<std::size_t>(lowest)]) ++lowest;
  if (lowest < order) {
    const double spread =
        static_cast<double>(*exponents[static_cast<std::size_t>(lowest)] -
                            *exponents[static_cast<std::size_t>(order)]);
    s = std::lround(spread / static_cast<double>(order - lowest));
  }
  long largest = std::numeric_limits<long>::min();
  for (long k = 0; k <= order; ++k) {
    if (exponents[static_cast<std::size_t>(k)]) {
      largest =
          std::max(largest, *exponents[static_cast<std::size_t>(k)] + s * k);
    }
  }
  t = -largest;
  // Roots of sizes far apart can leave the highest or the lowest
  // coefficient below the least double there. Then the largest roots of q
  // are made of order 1 and its highest coefficient 1 instead: no
  // coefficient overflows, the highest stays, and the small roots, whose
  // coefficients may vanish, are left to the disks proven on p.
  const auto scaled = [&](long k) {
    return *exponents[static_cast<std::size_t>(k)] + s * k + t;
  };
  constexpr long kLeastNormalExponent = DBL_MIN_EXP;  // 2^-1022 has e -1021
  if (scaled(order) < kLeastNormalExponent ||
      scaled(lowest) < kLeastNormalExponent) {
    const long highest = *exponents[static_cast<std::size_t>(order)];
    s = std::numeric_limits<long>::min();
    for (long k = 0; k < order; ++k) {
      if (!exponents[static_cast<std::size_t>(k)]) continue;
      const long rise = *exponents[static_cast<std::size_t>(k)] - highest;
      const long n = order - k;
      s = std::max(s, rise >= 0 ? (rise + n - 1) / n : -((-rise) / n));
    }
    t = -(highest + s * order);
  }
  return scaling;
}

void scaleByPowerOfTwo(fmpq_t value, long shift) {
  if (shift >= 0) {
    fmpq_mul_2exp(value, value, static_cast<ulong>(shift));
  } else {
    fmpq_div_2exp(value, value, static_cast<ulong>(-shift));
  }
}

NearestDoubles nearestDoubles(const ExactPolynomial& p) {
  const long order = p.order();
  NearestDoubles nearest;
  ExactNumber coefficient;
  // The binary exponent of each coefficient that is not zero, by power.
  std::vector<std::optional<long>> exponents(
      static_cast<std::size_t>(order + 1));
  bool inRange = true;
  for (long k = 0; k <= order; ++k) {
    fmpq_poly_get_coeff_fmpq(coefficient.get(), p.get(), k);
    if (fmpq_is_zero(coefficient.get())) continue;
    const long e = binaryExponent(coefficient.get());
    exponents[static_cast<std::size_t>(k)] = e;
    const double d = roundedDouble(coefficient.get(), e);
    inRange = inRange && std::isfinite(d) && std::fabs(d) >= DBL_MIN;
  }
  const PowerScaling scaling = powerScaling(exponents, inRange);
  const long s = scaling.rootExponent;
  const long t = scaling.valueExponent;
  nearest.rootExponent = s;
  nearest.coefficients.resize(static_cast<std::size_t>(order + 1));
  for (long k = 0; k <= order; ++k) {
    fmpq_poly_get_coeff_fmpq(coefficient.get(), p.get(), k);
    scaleByPowerOfTwo(coefficient.get(), s * k + t);
    nearest.coefficients[static_cast<std::size_t>(order - k)] =
        nearestDouble(coefficient.get());
  }
  return nearest;
}

}  // namespace polyroots
