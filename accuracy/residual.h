// How nearly root approximations satisfy the polynomial, relative to the
// rounding errors of evaluating it.
#pragma once

#include <complex>
#include <span>

namespace polyroots {

// The largest over the approximations z of |p(z)| / (u sum |a_k| |z|^k),
// u = 2^-53 the unit roundoff of a double, for the polynomial whose
// coefficients are given highest order first: the backward error of z in
// units of u, about the order or less for the roots of a backward-stable
// method, and as large as 1/u for a root that is no root of any polynomial
// near the given one. Evaluated in the extended format, in 1/z on the
// reversed polynomial where |z| > 1, so that it neither overflows nor
// underflows for coefficients and roots in the range of a double.
double largestResidual(std::span<const double> coefficients,
                       std::span<const std::complex<double>> roots);

}  // namespace polyroots
