// Integers and polynomials with integer coefficients, on FLINT's fmpz and
// fmpz_poly: the owner of each, and the primitive integer polynomial with
// the roots of an exact rational one.
#pragma once

#include <fmpz_poly.h>

#include "exact/exact_polynomial.h"

namespace polyroots {

// Owns an fmpz_t, 0 at first.
struct Integer {
  Integer() { fmpz_init(value); }
  Integer(const Integer&) = delete;
  Integer& operator=(const Integer&) = delete;
  ~Integer() { fmpz_clear(value); }
  fmpz_t value;
};

// Owns an fmpz_poly_t, the zero polynomial at first; coefficient k is that
// of x^k.
class IntegerPolynomial {
 public:
  IntegerPolynomial() { fmpz_poly_init(poly_); }
  IntegerPolynomial(const IntegerPolynomial&) = delete;
  IntegerPolynomial& operator=(const IntegerPolynomial&) = delete;
  IntegerPolynomial(IntegerPolynomial&& other) noexcept {
    fmpz_poly_init(poly_);
    fmpz_poly_swap(poly_, other.poly_);
  }
  IntegerPolynomial& operator=(IntegerPolynomial&& other) noexcept {
    fmpz_poly_swap(poly_, other.poly_);
    return *this;
  }
  ~IntegerPolynomial() { fmpz_poly_clear(poly_); }

  fmpz_poly_struct* get() { return poly_; }
  const fmpz_poly_struct* get() const { return poly_; }
  // The order, -1 for the zero polynomial.
  long order() const { return fmpz_poly_degree(poly_); }

 private:
  fmpz_poly_t poly_;
};

// The integer polynomial c p with c > 0 rational and coefficients without a
// common factor: the same roots as p, the same multiplicities.
IntegerPolynomial primitiveMultiple(const ExactPolynomial& p);

// The exact rational polynomial with the coefficients of f.
ExactPolynomial rationalCopy(const IntegerPolynomial& f);

}  // namespace polyroots
