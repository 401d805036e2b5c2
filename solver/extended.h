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
// The fast paths below work on 64-bit limbs and 128-bit products.
#if !defined(BOOST_HAS_INT128)
#error "The software extended type needs 128-bit integers (a 64-bit target)."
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
    backend.exponent() =
        fraction != 0 ? Backend::exponent_nan : Backend::exponent_infinity;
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
    const std::uint64_t rest =
        significand & ((std::uint64_t{1} << dropped) - 1);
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
  if (kept < (std::uint64_t{1} << 52))
    return std::bit_cast<double>(signBit | kept);
  const int biased = place + (kDoubleSignificandBits - 1) + kDoubleExponentBias;
  if (biased >= 0x7FF) return std::bit_cast<double>(signBit | infinity);
  return std::bit_cast<double>(signBit |
                               (static_cast<std::uint64_t>(biased) << 52) |
                               (kept & ((std::uint64_t{1} << 52) - 1)));
}

using Wide = boost::multiprecision::uint128_type;

// Zeros, infinities and not-a-numbers have exponents above the largest.
inline bool isFiniteNonZero(const Backend& x) {
  return x.exponent() <= Backend::max_exponent;
}

// Boost's own operations, for the rare operands outside the fast paths; kept
// out of line so that the common case stays small where it is inlined.
[[gnu::cold, gnu::noinline]] inline SoftwareFloat boostProduct(
    const SoftwareFloat& x, const SoftwareFloat& y) {
  return x * y;
}
[[gnu::cold, gnu::noinline]] inline SoftwareFloat boostSum(
    const SoftwareFloat& x, const SoftwareFloat& y, bool subtract) {
  return subtract ? x - y : x + y;
}

inline std::uint64_t significandOf(const Backend& x) {
  return *x.bits().limbs();
}

// value * 2^(exponent - 127), whose leading bit is bit 127, rounded to 64 bits
// to nearest even. False when the result leaves the normal range: there the
// caller lets Boost decide, so both agree on every value.
inline bool roundWide(Wide value, int exponent, bool negative,
                      SoftwareFloat& result) {
  auto significand = static_cast<std::uint64_t>(value >> 64);
  const auto rest = static_cast<std::uint64_t>(value);
  const std::uint64_t half = std::uint64_t{1} << 63;
  if (rest > half || (rest == half && (significand & 1) != 0)) {
    ++significand;
    if (significand == 0) {
      significand = half;
      ++exponent;
    }
  }
  if (exponent > Backend::max_exponent || exponent < Backend::min_exponent)
    return false;
  Backend& backend = result.backend();
  backend.bits() = significand;
  backend.exponent() = static_cast<Backend::exponent_type>(exponent);
  backend.sign() = negative;
  return true;
}

// x * y, as Boost rounds it, with the common case done on the significands.
inline SoftwareFloat product(const SoftwareFloat& x, const SoftwareFloat& y) {
  const Backend& a = x.backend();
  const Backend& b = y.backend();
  if (isFiniteNonZero(a) && isFiniteNonZero(b)) {
    Wide value = static_cast<Wide>(significandOf(a)) * significandOf(b);
    int exponent = a.exponent() + b.exponent() + 1;
    // Both factors are at least 2^63, so the product is at least 2^126.
    if ((value >> 127) == 0) {
      value <<= 1;
      --exponent;
    }
    SoftwareFloat result;
    if (roundWide(value, exponent, a.sign() != b.sign(), result)) return result;
  }
  return boostProduct(x, y);
}

// x + y, or x - y when subtract is set, as Boost rounds it, with the common
// case done on the significands: aligned in 128 bits, with every bit shifted
// out of the smaller kept as one sticky bit (rounding to odd), which decides
// ties correctly however far apart the operands lie.
inline SoftwareFloat sum(const SoftwareFloat& x, const SoftwareFloat& y,
                         bool subtract) {
  const Backend& a = x.backend();
  const Backend& b = y.backend();
  if (isFiniteNonZero(a) && isFiniteNonZero(b)) {
    const bool bNegative = b.sign() != subtract;
    const std::uint64_t aSignificand = significandOf(a);
    const std::uint64_t bSignificand = significandOf(b);
    const bool aLarger = a.exponent() != b.exponent()
                             ? a.exponent() > b.exponent()
                             : aSignificand > bSignificand;
    const Backend& larger = aLarger ? a : b;
    const int distance =
        aLarger ? a.exponent() - b.exponent() : b.exponent() - a.exponent();
    const bool negative = aLarger ? a.sign() : bNegative;
    // Equal magnitudes that cancel give a zero, whose sign Boost decides.
    const bool cancels = a.exponent() == b.exponent() &&
                         aSignificand == bSignificand && a.sign() != bNegative;
    if (!cancels) {
      // The larger's leading bit at bit 126 leaves room for a carry.
      const Wide big = static_cast<Wide>(aLarger ? aSignificand : bSignificand)
                       << 63;
      Wide small = static_cast<Wide>(aLarger ? bSignificand : aSignificand)
                   << 63;
      bool sticky = false;
      if (distance >= 127) {
        small = 0;
        sticky = true;
      } else if (distance > 0) {
        sticky = (small & ((static_cast<Wide>(1) << distance) - 1)) != 0;
        small >>= distance;
      }
      Wide value;
      if (a.sign() == bNegative) {
        value = big + small;
        if (sticky) value |= 1;
      } else {
        value = big - small;
        if (sticky) value = (value - 1) | 1;
      }
      const auto high = static_cast<std::uint64_t>(value >> 64);
      const int shift =
          high != 0 ? std::countl_zero(high)
                    : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
      SoftwareFloat result;
      if (roundWide(value << shift, larger.exponent() + 1 - shift, negative,
                    result))
        return result;
    }
  }
  return boostSum(x, y, subtract);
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
    return Extended(detail::sum(x.value_, y.value_, false));
  }
  friend Extended operator-(const Extended& x, const Extended& y) {
    return Extended(detail::sum(x.value_, y.value_, true));
  }
  friend Extended operator*(const Extended& x, const Extended& y) {
    return Extended(detail::product(x.value_, y.value_));
  }
  friend Extended operator/(const Extended& x, const Extended& y) {
    return Extended(x.value_ / y.value_);
  }
  friend Extended operator-(const Extended& x) { return Extended(-x.value_); }
  friend bool operator==(const Extended& x, const Extended& y) {
    return x.value_ == y.value_;
  }
  friend bool operator<(const Extended& x, const Extended& y) {
    return x.value_ < y.value_;
  }
  friend bool operator>(const Extended& x, const Extended& y) {
    return x.value_ > y.value_;
  }
  friend bool operator<=(const Extended& x, const Extended& y) {
    return x.value_ <= y.value_;
  }
  friend bool operator>=(const Extended& x, const Extended& y) {
    return x.value_ >= y.value_;
  }
  // x * 2^exponent, exact unless it leaves the range.
  friend Extended ldexp(const Extended& x, int exponent) {
    return Extended(
        SoftwareFloat(boost::multiprecision::ldexp(x.value_, exponent)));
  }

 private:
  SoftwareFloat value_;
};

inline double toDouble(const Extended& x) {
  return detail::toDouble(x.value());
}
inline Extended magnitude(const Extended& x) {
  return Extended(abs(x.value()));
}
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
