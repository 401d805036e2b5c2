// Yun's square-free factorization over Q(i), on pairs of FLINT's fmpq_poly
// (p = A + iB), with a modular test that settles the square-free case and
// Euclid's gcd for the rare gcd the modular one leaves open.
#include "exact/complex_square_free.h"

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/nmod_poly.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "exact/gaussian_gcd.h"

namespace polyroots {

namespace {

using Gaussian = GaussianRationalPolynomial;

bool isZero(const Gaussian& p) { return p.order() < 0; }

// Coefficient k, both parts.
void coefficient(fmpq_t re, fmpq_t im, const Gaussian& p, long k) {
  fmpq_poly_get_coeff_fmpq(re, p.real.get(), k);
  fmpq_poly_get_coeff_fmpq(im, p.imag.get(), k);
}

// (re + i im) x^shift p.
Gaussian scaled(const Gaussian& p, const fmpq_t re, const fmpq_t im,
                long shift) {
  Gaussian product;
  ExactPolynomial term;
  fmpq_poly_scalar_mul_fmpq(product.real.get(), p.real.get(), re);
  fmpq_poly_scalar_mul_fmpq(term.get(), p.imag.get(), im);
  fmpq_poly_sub(product.real.get(), product.real.get(), term.get());
  fmpq_poly_scalar_mul_fmpq(product.imag.get(), p.imag.get(), re);
  fmpq_poly_scalar_mul_fmpq(term.get(), p.real.get(), im);
  fmpq_poly_add(product.imag.get(), product.imag.get(), term.get());
  fmpq_poly_shift_left(product.real.get(), product.real.get(), shift);
  fmpq_poly_shift_left(product.imag.get(), product.imag.get(), shift);
  return product;
}

void subtract(Gaussian& p, const Gaussian& q) {
  fmpq_poly_sub(p.real.get(), p.real.get(), q.real.get());
  fmpq_poly_sub(p.imag.get(), p.imag.get(), q.imag.get());
}

// p divided by its highest coefficient a + bi, times (a - bi) / (a^2 + b^2).
void makeMonic(Gaussian& p) {
  ExactNumber a;
  ExactNumber b;
  ExactNumber norm;
  ExactNumber square;
  coefficient(a.get(), b.get(), p, p.order());
  fmpq_mul(norm.get(), a.get(), a.get());
  fmpq_mul(square.get(), b.get(), b.get());
  fmpq_add(norm.get(), norm.get(), square.get());
  fmpq_div(a.get(), a.get(), norm.get());
  fmpq_div(b.get(), b.get(), norm.get());
  fmpq_neg(b.get(), b.get());
  p = scaled(p, a.get(), b.get(), 0);
}

// p becomes its remainder by the monic g; the quotient goes into quotient
// where that is not null.
void divide(Gaussian& p, const Gaussian& g, Gaussian* quotient) {
  const long m = g.order();
  ExactNumber re;
  ExactNumber im;
  while (p.order() >= m) {
    const long k = p.order();
    coefficient(re.get(), im.get(), p, k);
    // The highest coefficient cancels exactly, as g's is 1.
    subtract(p, scaled(g, re.get(), im.get(), k - m));
    if (quotient != nullptr) {
      fmpq_poly_set_coeff_fmpq(quotient->real.get(), k - m, re.get());
      fmpq_poly_set_coeff_fmpq(quotient->imag.get(), k - m, im.get());
    }
  }
}

// p / g, g monic and a divisor of p.
Gaussian quotientOf(const Gaussian& p, const Gaussian& g) {
  Gaussian remainder = copyOf(p);
  Gaussian quotient;
  divide(remainder, g, &quotient);
  return quotient;
}

Gaussian derivative(const Gaussian& p) {
  Gaussian d;
  fmpq_poly_derivative(d.real.get(), p.real.get());
  fmpq_poly_derivative(d.imag.get(), p.imag.get());
  return d;
}

// The monic gcd of p and q, not both 0, by Euclid's algorithm with each
// remainder made monic.
Gaussian gcd(const Gaussian& p, const Gaussian& q) {
  Gaussian a = copyOf(p);
  Gaussian b = copyOf(q);
  if (isZero(b)) std::swap(a, b);
  makeMonic(b);
  while (true) {
    divide(a, b, nullptr);
    if (isZero(a)) return b;
    makeMonic(a);
    std::swap(a, b);
  }
}

// The monic gcd g of p, nonzero, and q, with p / g and q / g: p made monic
// where q is 0, else the modular gcd, else, where that leaves it open,
// Euclid's.
GaussianGcd gcdAndQuotients(const Gaussian& p, const Gaussian& q) {
  if (isZero(q)) {
    GaussianGcd split{copyOf(p), {}, {}};
    makeMonic(split.common);
    fmpq_poly_one(split.first.real.get());
    return split;
  }
  if (std::optional<GaussianGcd> split = modularGcd(p, q))
    return *std::move(split);
  Gaussian g = gcd(p, q);
  Gaussian first = quotientOf(p, g);
  Gaussian second = quotientOf(q, g);
  return {std::move(g), std::move(first), std::move(second)};
}

// True where f and f' are proven coprime over Q(i): their images under
// i -> r modulo the prime are coprime and f's highest coefficient does not
// vanish there. A monic gcd g of f and f' over Q(i) has coefficients whose
// denominators divide a power of that coefficient, so its image is defined,
// monic of the same order, and divides both images.
bool coprimeModuloPrime(const GaussianIntegerPolynomial& f) {
  const GaussianPrime chosen = gaussianPrimeAfter(UWORD(1) << 62);
  const ulong p = chosen.prime;
  const GaussianView v = view(f);
  const long n = orderOf(v);
  nmod_poly_t image;
  nmod_poly_t slope;
  nmod_poly_t common;
  nmod_poly_init(image, p);
  nmod_poly_init(slope, p);
  nmod_poly_init(common, p);
  fmpz_t part;
  fmpz_init(part);
  for (long k = 0; k <= n; ++k) {
    fmpz_poly_get_coeff_fmpz(part, f.real.get(), k);
    const ulong re = fmpz_fdiv_ui(part, p);
    fmpz_poly_get_coeff_fmpz(part, f.imag.get(), k);
    const ulong im = fmpz_fdiv_ui(part, p);
    const ulong c = n_addmod(
        re, n_mulmod2_preinv(im, chosen.rootOfMinusOne, p, image->mod.ninv), p);
    nmod_poly_set_coeff_ui(image, k, c);
  }
  fmpz_clear(part);
  bool coprime = nmod_poly_degree(image) == n;
  if (coprime) {
    nmod_poly_derivative(slope, image);
    nmod_poly_gcd(common, image, slope);
    coprime = nmod_poly_degree(common) == 0;
  }
  nmod_poly_clear(common);
  nmod_poly_clear(slope);
  nmod_poly_clear(image);
  return coprime;
}

}  // namespace

std::vector<GaussianSquareFreeFactor> squareFreeFactors(
    const GaussianRationalPolynomial& p) {
  std::vector<GaussianSquareFreeFactor> factors;
  GaussianIntegerPolynomial whole = primitiveMultiple(p);
  if (coprimeModuloPrime(whole)) {
    factors.push_back({std::move(whole), 1});
    return factors;
  }
  // Yun: with a = gcd(p, p'), b = p / a and d = p' / a - b', each step's
  // gcd(b, d) is the product of the factors of the step's multiplicity.
  GaussianGcd split = gcdAndQuotients(p, derivative(p));
  Gaussian b = std::move(split.first);
  Gaussian d = std::move(split.second);
  subtract(d, derivative(b));
  for (long multiplicity = 1; b.order() > 0; ++multiplicity) {
    split = gcdAndQuotients(b, d);
    b = std::move(split.first);
    d = std::move(split.second);
    subtract(d, derivative(b));
    if (split.common.order() > 0)
      factors.push_back({primitiveMultiple(split.common), multiplicity});
  }
  std::reverse(factors.begin(), factors.end());
  return factors;
}

}  // namespace polyroots
