// How nearly root approximations satisfy the polynomial, relative to the
// rounding errors of evaluating it.
#pragma once

#include <complex>
#include <span>

namespace polyroots {

// True when for every approximation z, |p(z)| / (u sum |a_k| |z|^k) is at
// most limit, u = 2^-53 the unit roundoff of a double, for the polynomial
// whose coefficients are given highest order first. That quotient is the
// backward error of z in units of u: about the order or less for the roots
// of a backward-stable method, and as large as 1/u for a root that is no
// root of any polynomial near the given one. It is evaluated in the extended
// format, in 1/z on the reversed polynomial where |z| > 1, so that it neither
// overflows nor underflows for coefficients and roots in the range of a
// double, and rounded to double before the comparison. An approximation whose
// value in double is far below the limit, with room for every rounding error
// of both evaluations, is not evaluated in the extended format: the answer
// is the same. Not finite approximations are never within.
bool residualsWithin(std::span<const double> coefficients,
                     std::span<const std::complex<double>> roots, double limit);

}  // namespace polyroots
