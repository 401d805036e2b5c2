// Polynomials with exact rational coefficients, on FLINT's fmpq_poly: made
// from coefficient words taken exactly as written or from doubles taken
// exactly, and the doubles nearest to them after an exact power-of-two
// change of variable that brings them into the range of a double.
#pragma once

#include <fmpq.h>
#include <fmpq_poly.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {

// Owns an fmpq_poly_t, the zero polynomial at first. Coefficient k of the
// FLINT polynomial is that of x^k; the vectors of the library list the
// coefficients highest order first.
class ExactPolynomial {
 public:
  ExactPolynomial() { fmpq_poly_init(poly_); }
  ExactPolynomial(const ExactPolynomial&) = delete;
  ExactPolynomial& operator=(const ExactPolynomial&) = delete;
  ExactPolynomial(ExactPolynomial&& other) noexcept {
    fmpq_poly_init(poly_);
    fmpq_poly_swap(poly_, other.poly_);
  }
  ExactPolynomial& operator=(ExactPolynomial&& other) noexcept {
    fmpq_poly_swap(poly_, other.poly_);
    return *this;
  }
  ~ExactPolynomial() { fmpq_poly_clear(poly_); }

  fmpq_poly_struct* get() { return poly_; }
  const fmpq_poly_struct* get() const { return poly_; }
  // The order, -1 for the zero polynomial.
  long order() const { return fmpq_poly_degree(poly_); }

 private:
  fmpq_poly_t poly_;
};

// Owns an fmpq_t, 0 at first.
class ExactNumber {
 public:
  ExactNumber() { fmpq_init(value_); }
  ExactNumber(const ExactNumber&) = delete;
  ExactNumber& operator=(const ExactNumber&) = delete;
  ~ExactNumber() { fmpq_clear(value_); }

  fmpq* get() { return value_; }
  const fmpq* get() const { return value_; }

 private:
  fmpq_t value_;
};

// Why a word is not an exact number.
enum class WordError {
  none,
  notANumber,       // none of the forms below
  zeroDenominator,  // p/0
  outOfRange,       // a decimal exponent beyond kMaxDecimalExponent
};

// The largest decimal exponent written that a word may have, in magnitude:
// 10^1000000 already takes 3.3 million bits.
inline constexpr long kMaxDecimalExponent = 1000000;

// Reads a word exactly into value: an integer of any length with an
// optional sign; a decimal, digits with an optional point (at least one
// digit in all) and an optional exponent (e or E, an optional sign, digits),
// so that 0.1 is 1/10 and 2.5e-400 is 5/2 * 10^-400; or a rational p/q with
// p an integer with an optional sign and q digits, not 0.
WordError readExactNumber(std::string_view word, fmpq_t value);

// A polynomial read from words, or why not.
struct ExactReading {
  ExactPolynomial polynomial;  // when reason is Reason::none
  Reason reason = Reason::none;
  // Not read: one line naming the first word that does not read, as in
  // Invalid input: not a number: "1/3x". (a quote, a backslash and bytes
  // outside printable ASCII escaped, a word beyond 40 characters cut).
  std::string message;
};

// Why a word does not read, as readExactPolynomial tells it.
struct WordRejection {
  Reason reason = Reason::notANumber;
  std::string message;
};
WordRejection wordRejection(WordError error, std::string_view word);

// The polynomial whose coefficients, highest order first, are the words,
// each taken exactly.
ExactReading readExactPolynomial(std::span<const std::string> words);

// The polynomial whose coefficients, highest order first, are the doubles,
// each finite, taken exactly.
ExactPolynomial exactFromDoubles(std::span<const double> coefficients);

// The double nearest to value, ties to even, subnormals and 0 included; an
// infinity beyond the largest double.
double nearestDouble(const fmpq_t value);

// The exponent e of a value that is not zero: 2^(e-1) <= |value| < 2^e.
long binaryExponent(const fmpq_t value);

// value times 2^shift, exactly.
void scaleByPowerOfTwo(fmpq_t value, long shift);

// The polynomial q(y) = 2^t p(2^s y) in doubles: each coefficient of q, a
// coefficient of p times a power of two exactly, rounded to the nearest
// double, highest order first. The roots of p are 2^s times those of q.
struct NearestDoubles {
  long rootExponent = 0;  // s
  std::vector<double> coefficients;
};

// For a polynomial of order at least 0: s = t = 0 where the nearest double
// of every coefficient that is not zero is a normal double, so that the
// double answer is that of the doubles nearest the coefficients; otherwise
// s makes the product of the roots that are not zero about 1 in magnitude
// and t makes the largest coefficient of q about 1, unless that leaves the
// highest or the lowest coefficient that is not zero below the normal
// doubles: then s makes the largest roots of q about 1 or less and t its
// highest coefficient about 1.
NearestDoubles nearestDoubles(const ExactPolynomial& p);

// The s and t that nearestDoubles chooses, from the binary exponent of each
// coefficient that is not zero, by power (at least the highest one), and
// whether the nearest double of each is a normal double.
struct PowerScaling {
  long rootExponent = 0;   // s
  long valueExponent = 0;  // t
};
PowerScaling powerScaling(std::span<const std::optional<long>> exponents,
                          bool inRange);

}  // namespace polyroots
