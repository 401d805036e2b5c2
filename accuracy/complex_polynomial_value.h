// Values of a polynomial with complex double coefficients at a complex
// double point, in the extended format, with a rigorous bound on |p|: what
// the certificate's disks rest on for complex coefficients, as
// polynomial_value.h gives it for real ones.
//
// Coefficients are highest order first. The bounds assume the rounding of
// Extended that base/extended_complex.h states.
#pragma once

#include <complex>
#include <span>

#include "accuracy/polynomial_value.h"
#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots {

// p(z) and p'(z) by Horner's rule in Extended (p'(z) only where
// withDerivative is set, 0 otherwise; p and its bound do not depend on it),
// and a bound on |computed p - exact p(z)|; the bound is infinite, or not a
// number, where the partial sums leave the range of Extended, which for
// coefficients in the double range takes |z|^n beyond about 2^15000.
struct ComplexValue {
  ExtendedComplex value;
  ExtendedComplex derivative;
  Extended errorBound;
};
template <bool withDerivative>
ComplexValue complexValue(std::span<const std::complex<double>> coefficients,
                          std::complex<double> z);

// An upper bound on |p(z)|, the exact value at the double point z of the
// polynomial with exactly these coefficients, with exponent 0; an infinite
// fraction where complexValue's bound is not finite.
ScaledMagnitude complexMagnitudeAbove(
    std::span<const std::complex<double>> coefficients, std::complex<double> z);

}  // namespace polyroots
