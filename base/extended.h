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

// The finiteness checks and the error bounds rely on infinities and
// not-a-numbers behaving as IEEE 754 says; these options would fold the
// checks away.
#if defined(__FAST_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "The root finder cannot be built with -ffast-math or -ffinite-math-only."
#endif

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

constexpr int kSignificandBits = 64;
constexpr int kDoubleSignificandBits = 53;
constexpr int kDoubleExponentBias = 1023;
constexpr int kDoubleLeastExponent = -1074;  // of the smallest subnormal
constexpr int kMaxExponent = Backend::max_exponent;
constexpr int kMinExponent = Backend::min_exponent;
constexpr int kZeroExponent = Backend::exponent_zero;
constexpr int kInfinityExponent = Backend::exponent_infinity;
constexpr int kNanExponent = Backend::exponent_nan;

// significand * 2^(exponent - 63), the significand's leading bit set, or a
// zero, infinity or not-a-number marked by Boost's reserved exponents above
// the largest, with a zero significand (a not-a-number always positive): the
// fields of Boost's backend, held in plain integers so that the common
// operations below compile to a few instructions, and moved to and from
// Boost exactly for the rest.
struct Float {
  std::uint64_t significand;
  int exponent;
  bool negative;
};

inline SoftwareFloat toBoost(const Float& x) {
  SoftwareFloat result;
  Backend& backend = result.backend();
  backend.bits() = x.significand;
  backend.exponent() = static_cast<Backend::exponent_type>(x.exponent);
  backend.sign() = x.negative;
  return result;
}

inline Float fromBoost(const SoftwareFloat& x) {
  const Backend& backend = x.backend();
  return {*backend.bits().limbs(), backend.exponent(), backend.sign()};
}

// Exactly the double's value, built from its bits: Boost's own conversion
// takes dozens of times longer than the arithmetic it feeds. Every kind of
// double here; fromDouble below inlines the normal ones.
[[gnu::cold, gnu::noinline]] inline Float fromAnyDouble(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    if (fraction != 0) return {0, kNanExponent, false};
    return {0, kInfinityExponent, negative};
  }
  if (biased == 0 && fraction == 0) return {0, kZeroExponent, negative};
  // A subnormal is fraction * 2^-1074; a normal double has the hidden bit.
  const std::uint64_t significand =
      biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
  const int leastExponent =
      biased == 0 ? kDoubleLeastExponent
                  : biased - kDoubleExponentBias - (kDoubleSignificandBits - 1);
  const int shift = std::countl_zero(significand);
  return {significand << shift, leastExponent + (kSignificandBits - 1) - shift,
          negative};
}

// The double nearest to x, ties to even, subnormals and overflow included, as
// the x87 store to double rounds; toDouble below inlines the normal range.
[[gnu::cold, gnu::noinline]] inline double toAnyDouble(const Float& x) {
  const std::uint64_t signBit = x.negative ? std::uint64_t{1} << 63 : 0;
  const int exponent = x.exponent;
  const std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
  if (exponent > kDoubleExponentBias) {
    if (exponent == kNanExponent)
      return std::numeric_limits<double>::quiet_NaN();
    if (exponent == kZeroExponent) return std::bit_cast<double>(signBit);
    return std::bit_cast<double>(signBit | infinity);
  }

  const std::uint64_t significand = x.significand;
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

inline Float fromDouble(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  // A normal double: the fraction below its hidden bit, moved to the top.
  if (static_cast<unsigned>(biased - 1) < 0x7FE)
    return {(bits << 11) | (std::uint64_t{1} << 63),
            biased - kDoubleExponentBias, (bits >> 63) != 0};
  return fromAnyDouble(x);
}

inline double toDouble(const Float& x) {
  if (static_cast<unsigned>(x.exponent + (kDoubleExponentBias - 1)) >=
      2 * kDoubleExponentBias)
    return toAnyDouble(x);
  // Within the normal range, 11 bits are dropped; ties go to the even one.
  std::uint64_t kept = x.significand >> 11;
  const std::uint64_t rest = x.significand & 0x7FF;
  kept += rest > 0x400 - (kept & 1) ? 1 : 0;
  // Adding the hidden bit, or the 2^53 of a carry, to the field one below the
  // biased exponent moves it up one or two, and to infinity on overflow.
  const std::uint64_t field =
      static_cast<std::uint64_t>(x.exponent + kDoubleExponentBias - 1) << 52;
  const std::uint64_t signBit = x.negative ? std::uint64_t{1} << 63 : 0;
  return std::bit_cast<double>(signBit | (field + kept));
}

using Wide = boost::multiprecision::uint128_type;

// Zeros, infinities and not-a-numbers have exponents above the largest.
inline bool isFiniteNonZero(const Float& x) {
  return x.exponent <= kMaxExponent;
}

// Boost's own operations, for the rare operands outside the fast paths and
// for the operations without one; kept out of line so that the common case
// stays small where it is inlined.
[[gnu::cold, gnu::noinline]] inline Float boostProduct(const Float& x,
                                                       const Float& y) {
  return fromBoost(toBoost(x) * toBoost(y));
}
[[gnu::cold, gnu::noinline]] inline Float boostSum(const Float& x,
                                                   const Float& y,
                                                   bool subtract) {
  return fromBoost(subtract ? toBoost(x) - toBoost(y)
                            : toBoost(x) + toBoost(y));
}
[[gnu::noinline]] inline Float boostQuotient(const Float& x, const Float& y) {
  return fromBoost(toBoost(x) / toBoost(y));
}

// value * 2^(exponent - 127), whose leading bit is bit 127, rounded to 64 bits
// to nearest even. False when the result leaves the normal range: there the
// caller lets Boost decide, so both agree on every value.
inline bool roundWide(Wide value, int exponent, bool negative, Float& result) {
  auto significand = static_cast<std::uint64_t>(value >> 64);
  const auto rest = static_cast<std::uint64_t>(value);
  const std::uint64_t half = std::uint64_t{1} << 63;
  // Above half, or exactly half with an odd significand.
  significand += rest > half - (significand & 1) ? 1 : 0;
  if (significand == 0) {
    significand = half;
    ++exponent;
  }
  if (static_cast<unsigned>(exponent - kMinExponent) >
      static_cast<unsigned>(kMaxExponent - kMinExponent))
    return false;
  result = {significand, exponent, negative};
  return true;
}

// x * y, as Boost rounds it, with the common case done on the significands.
inline Float product(const Float& x, const Float& y) {
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    Wide value = static_cast<Wide>(x.significand) * y.significand;
    int exponent = x.exponent + y.exponent + 1;
    // Both factors are at least 2^63, so the product is at least 2^126.
    if ((value >> 127) == 0) {
      value <<= 1;
      --exponent;
    }
    Float result;
    if (roundWide(value, exponent, x.negative != y.negative, result))
      return result;
  }
  return boostProduct(x, y);
}

// x + y, or x - y when subtract is set, as Boost rounds it, with the common
// case done on the significands: aligned in 128 bits, the larger's leading
// bit at bit 126 to leave room for a carry. Up to 63 places apart the
// smaller fits whole; 64 or 65 apart, the bits shifted out are kept as one
// sticky bit (rounding to odd), which decides ties correctly. From 66 places
// apart the smaller is below half a unit in the last place of the larger,
// and of the one below it, so the larger comes out.
inline Float sum(const Float& x, const Float& y, bool subtract) {
  if (isFiniteNonZero(x) && isFiniteNonZero(y)) {
    const bool yNegative = y.negative != subtract;
    const bool xLarger = x.exponent != y.exponent
                             ? x.exponent > y.exponent
                             : x.significand > y.significand;
    const Float& larger = xLarger ? x : y;
    const Float& smaller = xLarger ? y : x;
    const int distance = larger.exponent - smaller.exponent;
    const bool negative = xLarger ? x.negative : yNegative;
    const bool opposite = x.negative != yNegative;
    if (distance >= 66) return {larger.significand, larger.exponent, negative};
    // Equal magnitudes that cancel give a zero, whose sign Boost decides.
    if (!(opposite && distance == 0 && x.significand == y.significand)) {
      const Wide big = static_cast<Wide>(larger.significand) << 63;
      Wide small;
      std::uint64_t sticky = 0;
      if (distance <= 63) {
        small = static_cast<Wide>(smaller.significand) << (63 - distance);
      } else {
        const int lost = distance - 63;
        small = smaller.significand >> lost;
        sticky = (smaller.significand & ((std::uint64_t{1} << lost) - 1)) != 0;
      }
      const Wide value =
          opposite ? (big - small - sticky) | sticky : (big + small) | sticky;
      const auto high = static_cast<std::uint64_t>(value >> 64);
      const int shift =
          high != 0 ? std::countl_zero(high)
                    : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
      Float result;
      if (roundWide(value << shift, larger.exponent + 1 - shift, negative,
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
    return Extended(detail::boostQuotient(x.value_, y.value_));
  }
  // As Boost negates: a not-a-number stays positive.
  friend Extended operator-(const Extended& x) {
    Extended result = x;
    if (x.value_.exponent != detail::kNanExponent)
      result.value_.negative = !x.value_.negative;
    return result;
  }
  friend bool operator<(const Extended& x, const Extended& y) {
    return x.boost() < y.boost();
  }
  friend bool operator<=(const Extended& x, const Extended& y) {
    return x.boost() <= y.boost();
  }
  friend bool operator>(const Extended& x, const Extended& y) {
    return x.boost() > y.boost();
  }
  friend bool operator==(const Extended& x, const Extended& y) {
    return x.boost() == y.boost();
  }

  friend double toDouble(const Extended& x) {
    return detail::toDouble(x.value_);
  }
  friend Extended magnitude(const Extended& x) {
    Extended result = x;
    result.value_.negative = false;
    return result;
  }
  friend Extended squareRoot(const Extended& x) {
    return Extended(detail::fromBoost(sqrt(x.boost())));
  }
  friend Extended ldexp(const Extended& x, int exponent) {
    return Extended(
        detail::fromBoost(boost::multiprecision::ldexp(x.boost(), exponent)));
  }

 private:
  explicit Extended(const detail::Float& value) : value_(value) {}
  SoftwareFloat boost() const { return detail::toBoost(value_); }

  // A positive zero until assigned, as Boost's default.
  detail::Float value_{0, detail::kZeroExponent, false};
};

// Also found for double arguments, as for long double.
double toDouble(const Extended& x);
Extended magnitude(const Extended& x);
Extended squareRoot(const Extended& x);

}  // namespace polyroots

#else

namespace polyroots {

using Extended = long double;

inline double toDouble(Extended x) { return static_cast<double>(x); }
inline Extended magnitude(Extended x) { return std::fabs(x); }
inline Extended squareRoot(Extended x) { return std::sqrt(x); }

}  // namespace polyroots

#endif
