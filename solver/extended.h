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

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <boost/version.hpp>

// Before 1.81, a difference whose operands lie exactly 65 binary places apart
// could come out one unit in the last place too small.
#if BOOST_VERSION < 108100
#error "The software extended type needs Boost 1.81 or later."
#endif

namespace polyroots {

// Without expression templates, so each operation is rounded on its own.
using Extended = boost::multiprecision::cpp_bin_float_double_extended;

inline double toDouble(const Extended& x) { return x.convert_to<double>(); }
inline Extended magnitude(const Extended& x) { return abs(x); }
inline Extended squareRoot(const Extended& x) { return sqrt(x); }

}  // namespace polyroots

#else

namespace polyroots {

using Extended = long double;

inline double toDouble(Extended x) { return static_cast<double>(x); }
inline Extended magnitude(Extended x) { return std::fabs(x); }
inline Extended squareRoot(Extended x) { return std::sqrt(x); }

}  // namespace polyroots

#endif
