// The peer for --digits: every root of an integer polynomial to N digits by
// Arb's arb_fmpz_poly_complex_roots, as a whole process. Reads N and the
// coefficients, highest order first, from standard input; prints the roots.
#include <acb.h>
#include <arb_fmpz_poly.h>
#include <flint/fmpz_poly.h>

#include <cmath>
#include <iostream>
#include <string>
#include <vector>

int main() {
  long digits = 0;
  std::cin >> digits;
  std::vector<std::string> words;
  for (std::string word; std::cin >> word;) words.push_back(word);
  const slong n = static_cast<slong>(words.size()) - 1;
  fmpz_poly_t f;
  fmpz_poly_init(f);
  fmpz_t c;
  fmpz_init(c);
  for (slong k = 0; k <= n; ++k) {
    fmpz_set_str(c, words[static_cast<std::size_t>(n - k)].c_str(), 10);
    fmpz_poly_set_coeff_fmpz(f, k, c);
  }
  const slong prec =
      static_cast<slong>(std::ceil(digits * 3.3219280948873623)) + 8;
  acb_ptr roots = _acb_vec_init(n);
  arb_fmpz_poly_complex_roots(roots, f, 0, prec);
  for (slong j = 0; j < n; ++j) {
    acb_printn(roots + j, digits, 0);
    flint_printf("\n");
  }
  _acb_vec_clear(roots, n);
  fmpz_clear(c);
  fmpz_poly_clear(f);
  return 0;
}
