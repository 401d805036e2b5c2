// The arithmetic type of the root finder.
//
// Every stored value is a double, but each assignment of the root finder is
// evaluated from its double operands in the extended format with a 64-bit
// significand and rounded to double once, when assigned. Converting the first
// operand to Extended makes the whole formula use it; the cast back to double
// marks the rounding point. Which roots come out, and in which order, depends
// on this.
#pragma once

#include <cfloat>
#include <cmath>

#if LDBL_MANT_DIG != 64
#error "The root finder needs a long double with a 64-bit significand (x86 extended precision)."
#endif

namespace polyroots {

using Extended = long double;

inline double toDouble(Extended x) { return static_cast<double>(x); }
inline Extended magnitude(Extended x) { return std::fabs(x); }
inline Extended squareRoot(Extended x) { return std::sqrt(x); }

}  // namespace polyroots
