// The square-free factorization by FLINT's fmpz_poly_factor_squarefree
// (Yun's algorithm on the primitive integer multiple).
#include "exact/square_free.h"

#include <fmpz_poly_factor.h>

#include <algorithm>

namespace polyroots {

// Copies each factor and its exponent out of FLINT's list, leaving out the constant factor, which
// moves no root: 2x^3 - 2x^2 gives x with multiplicity 2, then x - 1 with multiplicity 1.
std::vector<SquareFreeFactor> squareFreeFactors(const ExactPolynomial& p) {
  const IntegerPolynomial f = primitiveMultiple(p);
  fmpz_poly_factor_t factors;
  fmpz_poly_factor_init(factors);
  fmpz_poly_factor_squarefree(factors, f.get());
  std::vector<SquareFreeFactor> result;
  result.reserve(static_cast<std::size_t>(factors->num));
  for (slong i = 0; i < factors->num; ++i) {
    SquareFreeFactor factor;
    fmpz_poly_set(factor.factor.get(), factors->p + i);
    // Negation changes neither the roots nor the content, so a primitive factor stays primitive
    // while its leading coefficient becomes positive.
    if (fmpz_sgn(fmpz_poly_lead(factor.factor.get())) < 0) {
      fmpz_poly_neg(factor.factor.get(), factor.factor.get());
    }
    factor.multiplicity = factors->exp[i];
    result.push_back(std::move(factor));
  }
  // fmpz_poly_set copied the coefficients, so the results outlive the list freed here.
  fmpz_poly_factor_clear(factors);
  std::stable_sort(result.begin(), result.end(),
                   [](const SquareFreeFactor& a, const SquareFreeFactor& b) {
                     return a.multiplicity > b.multiplicity;
                   });
  return result;
}

}  // namespace polyroots
