// Polynomials with complex exact coefficients, p = A + iB with A and B real
// polynomials: over the Gaussian rationals as two fmpq_poly, over the
// Gaussian integers as two fmpz_poly, and the view of the latter that the
// ball arithmetic evaluates, in which an integer polynomial is the case
// B = 0.
#pragma once

#include <acb.h>
#include <flint/fmpq.h>
#include <flint/fmpz_poly.h>

#include <algorithm>
#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "exact/exact_polynomial.h"
#include "exact/integer_polynomial.h"

namespace polyroots {

// A + iB with A and B integer polynomials, not owned; imag null for an
// integer polynomial (B = 0), which an fmpz_poly_t stands for as it is.
struct GaussianView {
  // Not explicit: an integer polynomial is one.
  GaussianView(const fmpz_poly_struct* real) : real(real) {}
  GaussianView(const fmpz_poly_struct* real, const fmpz_poly_struct* imag)
      : real(real), imag(imag) {}
  const fmpz_poly_struct* real;
  const fmpz_poly_struct* imag = nullptr;
};

// The order of f, -1 for the zero polynomial.
long orderOf(const GaussianView& f);

// Sets value to a ball that holds f(z) at working precision prec: for an
// integer polynomial Arb's evaluation of it alone, else A(z) + i B(z).
void evaluate(acb_t value, const GaussianView& f, const acb_t z, slong prec);

// A + iB with Gaussian integer coefficients, owned.
struct GaussianIntegerPolynomial {
  IntegerPolynomial real;
  IntegerPolynomial imag;
};

// The view of f; imag null where B is 0.
GaussianView view(const GaussianIntegerPolynomial& f);
inline GaussianView view(const IntegerPolynomial& f) { return f.get(); }

// The derivative A' + iB'.
GaussianIntegerPolynomial derivativeOf(const GaussianView& f);

// A + iB with Gaussian rational coefficients, owned; B is 0 for real ones.
struct GaussianRationalPolynomial {
  ExactPolynomial real;
  ExactPolynomial imag;
  long order() const { return std::max(real.order(), imag.order()); }
  bool isReal() const { return imag.order() < 0; }
};

// The count of roots at exactly zero of p, of order at least 0: of its
// lowest coefficients that are 0 (both parts), below its order.
long zeroRoots(const ExactPolynomial& p);
long zeroRoots(const GaussianRationalPolynomial& p);

// p / x^m (both parts).
ExactPolynomial shiftedRight(const ExactPolynomial& p, long m);
GaussianRationalPolynomial shiftedRight(const GaussianRationalPolynomial& p,
                                        long m);

// A copy of p.
GaussianRationalPolynomial copyOf(const GaussianRationalPolynomial& p);

// scale p with Gaussian integer coefficients, scale the least common
// denominator of both parts.
GaussianIntegerPolynomial integerMultiple(const GaussianRationalPolynomial& p,
                                          fmpz_t scale);

// The Gaussian integer polynomial c p with c > 0 rational and the integer
// coefficients of both parts without a common factor: the same roots as p,
// the same multiplicities.
GaussianIntegerPolynomial primitiveMultiple(
    const GaussianRationalPolynomial& p);

// The Gaussian rational polynomial with the coefficients of f.
GaussianRationalPolynomial rationalCopy(const GaussianIntegerPolynomial& f);

// The polynomial whose coefficients, highest order first, are the complex
// doubles, each part finite, taken exactly.
GaussianRationalPolynomial exactFromDoubles(
    std::span<const std::complex<double>> coefficients);

// Reads a word exactly into re + i im: a real number as readExactNumber
// reads it (im 0), or a complex one in the forms the double reader takes
// (an imaginary part alone, "-3i", "2/7j", "i", "-j", or a real part and a
// signed imaginary part, "1/3+2/7i", "2.5-1e-3j", "1-i"), each part a
// number as readExactNumber reads it without a sign of its own.
WordError readExactComplexNumber(std::string_view word, fmpq_t re, fmpq_t im);

// A polynomial read from words that may be complex, or why not, as
// ExactReading.
struct GaussianReading {
  GaussianRationalPolynomial polynomial;
  Reason reason = Reason::none;
  std::string message;
};
GaussianReading readExactComplexPolynomial(std::span<const std::string> words);

// The doubles nearest to the coefficients of q(y) = 2^t p(2^s y), highest
// order first, s and t chosen as nearestDoubles chooses them, from the
// larger part of each coefficient.
struct NearestComplexDoubles {
  long rootExponent = 0;  // s
  std::vector<std::complex<double>> coefficients;
};
NearestComplexDoubles nearestDoubles(const GaussianRationalPolynomial& p);

}  // namespace polyroots
