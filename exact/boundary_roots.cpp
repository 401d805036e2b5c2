// Roots on the imaginary axis by gcds over the integers, and the Cayley map
// of the unit circle to that axis, both exact.
#include "exact/boundary_roots.h"

#include "exact/integer_polynomial.h"

namespace polyroots {

long imaginaryAxisRoots(const fmpz_poly_t f) {
  // i^k is 1, i, -1, -i as k is 0, 1, 2, 3 mod 4.
  IntegerPolynomial a;
  IntegerPolynomial b;
  const slong n = fmpz_poly_degree(f);
  for (slong k = 0; k <= n; ++k) {
    fmpz_t c;
    fmpz_init(c);
    fmpz_poly_get_coeff_fmpz(c, f, k);
    if (k % 4 >= 2) fmpz_neg(c, c);
    fmpz_poly_set_coeff_fmpz(k % 2 == 0 ? a.get() : b.get(), k, c);
    fmpz_clear(c);
  }
  IntegerPolynomial g;
  fmpz_poly_gcd(g.get(), a.get(), b.get());
  if (g.order() < 1) return 0;
  return fmpz_poly_num_real_roots(g.get());
}

void circleToAxis(fmpz_poly_t q, const fmpz_poly_t f) {
  const slong n = fmpz_poly_degree(f);
  IntegerPolynomial plus;   // 1 + z
  IntegerPolynomial minus;  // 1 - z
  fmpz_poly_set_coeff_si(plus.get(), 0, 1);
  fmpz_poly_set_coeff_si(plus.get(), 1, 1);
  fmpz_poly_set_coeff_si(minus.get(), 0, 1);
  fmpz_poly_set_coeff_si(minus.get(), 1, -1);
  // Horner's rule on the homogeneous form: q = sum_k a_k (1+z)^k (1-z)^(n-k)
  // = (...(a_n (1+z) + a_{n-1} (1-z)) (1+z) + ...), each lower coefficient
  // brought in with one more factor 1 - z.
  IntegerPolynomial power;  // (1 - z)^(n - k)
  fmpz_poly_set_ui(power.get(), 1);
  fmpz_poly_zero(q);
  IntegerPolynomial term;
  for (slong k = n; k >= 0; --k) {
    fmpz_poly_mul(q, q, plus.get());
    fmpz_poly_scalar_mul_fmpz(term.get(), power.get(), f->coeffs + k);
    fmpz_poly_add(q, q, term.get());
    fmpz_poly_mul(power.get(), power.get(), minus.get());
  }
}

}  // namespace polyroots
