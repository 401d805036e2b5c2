// The primitive integer multiple of an exact rational polynomial, and back.
#include "exact/integer_polynomial.h"

namespace polyroots {

IntegerPolynomial primitiveMultiple(const ExactPolynomial& p) {
  IntegerPolynomial f;
  fmpq_poly_get_numerator(f.get(), p.get());
  fmpz_poly_primitive_part(f.get(), f.get());
  return f;
}

ExactPolynomial rationalCopy(const IntegerPolynomial& f) {
  ExactPolynomial p;
  fmpq_poly_set_fmpz_poly(p.get(), f.get());
  return p;
}

}  // namespace polyroots
