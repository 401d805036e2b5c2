// The arithmetic type of the root finder.
//
// Every stored value is a double, but each assignment of the root finder is
// evaluated from its double operands in the extended format with a 64-bit
// significand and rounded to double once, when assigned. Converting the first
// operand to Extended makes the whole formula use it; the cast back to double
// marks the rounding point. Which roots come out, and in which order, depends
// on this.
//
// Where long double is that format (x86), the hardware computes it. Elsewhere,
// or when POLYROOTS_SOFTWARE_EXTENDED is defined, a software binary float with
// the same 64-bit significand and exponent range does, rounding every
// operation and the conversion to double to nearest even as the hardware
// does, so both give the same doubles bit for bit.
#pragma once

#include <cfloat>
#include <cmath>

#if defined(POLYROOTS_SOFTWARE_EXTENDED) || LDBL_MANT_DIG != 64

#include <algorithm>
#include <bit>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>
#include <cstdint>
#include <limits>

// Before 1.81, a difference whose operands lie exactly 65 binary places apart
// could come out one unit in the last place too small.
#if BOOST_VERSION < 108100
#error "The software extended type needs Boost 1.81 or later."
#endif

namespace polyroots {

// Without expression templates, so each operation is rounded on its own.
using SoftwareFloat = boost::multiprecision::cpp_bin_float_double_extended;

namespace detail {

using Backend = SoftwareFloat::backend_type;

// The backend keeps a significand of 64 bits with its leading bit set, worth
// significand * 2^(exponent - 63), a sign, and reserved exponents for zeros,
// infinities and not-a-numbers.
constexpr int kSignificandBits = 64;
constexpr int kDoubleSignificandBits = 53;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleLeastExponent = -1074;  // of the smallest subnormal

// Exactly the double's value, built from its bits: Boost's own conversion
// takes dozens of times longer than the arithmetic it feeds.
inline SoftwareFloat fromDouble(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  SoftwareFloat result;
  Backend& backend = result.backend();
  backend.sign() = negative;
  if (biased == 0x7FF) {
    backend.bits() = static_cast<std::uint64_t>(0);
    backend.exponent() = fraction != 0 ? Backend::exponent_nan
                                       : Backend::exponent_infinity;
    // Boost's not-a-number is always positive.
    if (fraction != 0) backend.sign() = false;
    return result;
  }
  if (biased == 0 && fraction == 0) {
    backend.bits() = static_cast<std::uint64_t>(0);
    backend.exponent() = Backend::exponent_zero;
    return result;
  }
  // A subnormal is fraction * 2^-1074; a normal double has the hidden bit.
  const std::uint64_t significand =
      biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int leastExponent =
      biased == 0 ? kDoubleLeastExponent
                  : biased - kDoubleExponentBias - (kDoubleSignificandBits - 1);
  const int shift = std::countl_zero(significand);
  backend.bits() = significand << shift;
  backend.exponent() = static_cast<Backend::exponent_type>(
      leastExponent + (kSignificandBits - 1) - shift);
  return result;
}

// The double nearest to x, ties to even, subnormals and overflow included, as
// the x87 store to double rounds.
inline double toDouble(const SoftwareFloat& x) {
  const Backend& backend = x.backend();
  const bool negative = backend.sign();
  const std::uint64_t signBit = negative ? std::uint64_t{1} << 63 : 0;
  const int exponent = backend.exponent();
  if (exponent == Backend::exponent_nan)
    return std::numeric_limits<double>::quiet_NaN();
  const std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
  if (exponent == Backend::exponent_infinity)
    return std::bit_cast<double>(signBit | infinity);
  if (exponent == Backend::exponent_zero) return std::bit_cast<double>(signBit);
  if (exponent > kDoubleExponentBias)
    return std::bit_cast<double>(signBit | infinity);

  const std::uint64_t significand = *backend.bits().limbs();
  // The exponent of the last place kept: that of a normal double, or of the
  // smallest subnormal below the normal range.
  const int lastPlace =
      std::max(exponent - (kDoubleSignificandBits - 1), kDoubleLeastExponent);
  const int dropped = lastPlace - (exponent - (kSignificandBits - 1));
  if (dropped > kSignificandBits) return std::bit_cast<double>(signBit);
  std::uint64_t kept;
  bool roundUp;
  if (dropped == kSignificandBits) {
    // Below the smallest subnormal: at least half of it, exactly half a tie
    // that rounds to the even zero.
    kept = 0;
    roundUp = significand > (std::uint64_t{1} << 63);
  } else {
    kept = significand >> dropped;
    const std::uint64_t rest = significand & ((std::uint64_t{1} << dropped) - 1);
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    roundUp = rest > half || (rest == half && (kept & 1) != 0);
  }
  if (roundUp) ++kept;
  // kept * 2^lastPlace: a subnormal below 2^52; a carry to 2^53 moves up one
  // place and may overflow.
  int place = lastPlace;
  if (kept == std::uint64_t{1} << kDoubleSignificandBits) {
    kept >>= 1;
    ++place;
  }
  if (kept < (std::uint64_t{1} << 52)) return std::bit_cast<double>(signBit | kept);
  const int biased = place + (kDoubleSignificandBits - 1) + kDoubleExponentBias;
  if (biased >= 0x7FF) return std::bit_cast<double>(signBit | infinity);
  return std::bit_cast<double>(signBit |
                               (static_cast<std::uint64_t>(biased) << 52) |
                               (kept & ((std::uint64_t{1} << 52) - 1)));
}

}  // namespace detail

// The software format behind the same operations as long double: built from a
// double or an int implicitly and exactly, and mixed with doubles in formulas.
class Extended {
 public:
  Extended() = default;
  Extended(double x) : value_(detail::fromDouble(x)) {}
  Extended(int x) : Extended(static_cast<double>(x)) {}
  explicit Extended(const SoftwareFloat& value) : value_(value) {}

  const SoftwareFloat& value() const { return value_; }

  friend Extended operator+(const Extended& x, const Extended& y) {
    return Extended(x.value_ + y.value_);
  }
  friend Extended operator-(const Extended& x, const Extended& y) {
    return Extended(x.value_ - y.value_);
  }
  friend Extended operator*(const Extended& x, const Extended& y) {
    return Extended(x.value_ * y.value_);
  }
  friend Extended operator/(const Extended& x, const Extended& y) {
    return Extended(x.value_ / y.value_);
  }
  friend Extended operator-(const Extended& x) { return Extended(-x.value_); }
  friend bool operator<=(const Extended& x, const Extended& y) {
    return x.value_ <= y.value_;
  }

 private:
  SoftwareFloat value_;
};

inline double toDouble(const Extended& x) { return detail::toDouble(x.value()); }
inline Extended magnitude(const Extended& x) { return Extended(abs(x.value())); }
inline Extended squareRoot(const Extended& x) {
  return Extended(sqrt(x.value()));
}

}  // namespace polyroots

#else

namespace polyroots {

using Extended = long double;

inline double toDouble(Extended x) { return static_cast<double>(x); }
inline Extended magnitude(Extended x) { return std::fabs(x); }
inline Extended squareRoot(Extended x) { return std::sqrt(x); }

}  // namespace polyroots

#endif
