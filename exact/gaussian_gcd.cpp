// The modular gcd over Q(i): modulo a prime 1 mod 4 with s^2 = -1, a
// Gaussian polynomial A + iB has the two images A + sB and A - sB, whose
// monic gcds u and v give the gcd's parts modulo the prime, (u + v) / 2 and
// (u - v) / 2s; the Chinese remainder theorem joins primes, rational
// reconstruction reads the parts back, and exact division proves them.
#include "exact/gaussian_gcd.h"

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <flint/fmpz.h>
#include <flint/fmpz_poly.h>
#include <flint/nmod_poly.h>
#include <flint/ulong_extras.h>

#include <algorithm>
#include <utility>

namespace polyroots {

namespace {

using Gaussian = GaussianRationalPolynomial;

// Owns an nmod_poly_t, 0 at first, modulo a prime.
struct Image {
  explicit Image(ulong prime) { nmod_poly_init(value, prime); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  ~Image() { nmod_poly_clear(value); }
  nmod_poly_t value;
};

// The images f(s) and f(-s) of f modulo the prime of both.
void imagesOf(Image& plus, Image& minus, const GaussianIntegerPolynomial& f,
              ulong s) {
  Image part(plus.value->mod.n);
  fmpz_poly_get_nmod_poly(plus.value, f.real.get());
  fmpz_poly_get_nmod_poly(part.value, f.imag.get());
  nmod_poly_scalar_mul_nmod(part.value, part.value, s);
  nmod_poly_sub(minus.value, plus.value, part.value);
  nmod_poly_add(plus.value, plus.value, part.value);
}

// Sets real and imag to the parts of the monic gcd of f and g modulo the
// chosen prime; returns its order, that of the gcds of both images, or -1
// where those differ or where an image of f or g is of lower order.
long gcdImage(Image& real, Image& imag, const GaussianPrime& chosen,
              const GaussianIntegerPolynomial& f,
              const GaussianIntegerPolynomial& g) {
  const ulong p = chosen.prime;
  Image fPlus(p), fMinus(p), gPlus(p), gMinus(p);
  imagesOf(fPlus, fMinus, f, chosen.rootOfMinusOne);
  imagesOf(gPlus, gMinus, g, chosen.rootOfMinusOne);
  const long m = orderOf(view(f));
  const long n = orderOf(view(g));
  if (nmod_poly_degree(fPlus.value) != m ||
      nmod_poly_degree(fMinus.value) != m ||
      nmod_poly_degree(gPlus.value) != n || nmod_poly_degree(gMinus.value) != n)
    return -1;
  Image u(p), v(p);
  nmod_poly_gcd(u.value, fPlus.value, gPlus.value);
  nmod_poly_gcd(v.value, fMinus.value, gMinus.value);
  const long order = nmod_poly_degree(u.value);
  if (nmod_poly_degree(v.value) != order) return -1;
  const ulong half = n_invmod(2, p);
  nmod_poly_add(real.value, u.value, v.value);
  nmod_poly_scalar_mul_nmod(real.value, real.value, half);
  nmod_poly_sub(imag.value, u.value, v.value);
  nmod_poly_scalar_mul_nmod(
      imag.value, imag.value,
      n_invmod(n_addmod(chosen.rootOfMinusOne, chosen.rootOfMinusOne, p), p));
  return order;
}

// The residues of a gcd's parts below its highest coefficient 1, modulo
// the product of the primes joined so far.
struct Residues {
  long order = -1;
  IntegerPolynomial real;
  IntegerPolynomial imag;
  Integer modulus;
};

void restart(Residues& r, long order) {
  r.order = order;
  fmpz_poly_zero(r.real.get());
  fmpz_poly_zero(r.imag.get());
  fmpz_zero(r.modulus.value);
}

// r joined with the parts of a gcd modulo one more prime.
void join(Residues& r, Image& real, Image& imag) {
  nmod_poly_set_coeff_ui(real.value, r.order, 0);
  if (fmpz_is_zero(r.modulus.value)) {
    fmpz_poly_set_nmod_poly(r.real.get(), real.value);
    fmpz_poly_set_nmod_poly(r.imag.get(), imag.value);
    fmpz_set_ui(r.modulus.value, real.value->mod.n);
    return;
  }
  fmpz_poly_CRT_ui(r.real.get(), r.real.get(), r.modulus.value, real.value, 1);
  fmpz_poly_CRT_ui(r.imag.get(), r.imag.get(), r.modulus.value, imag.value, 1);
  fmpz_mul_ui(r.modulus.value, r.modulus.value, real.value->mod.n);
}

// The rational c with residue a modulo m whose numerator and denominator
// are at most limit, sqrt(m / 2), where there is one: at once as t / den
// where den, the common denominator of the coefficients read so far, gives
// such a t = a den, else by rational reconstruction, den then taking c's
// denominator in.
bool readBack(fmpq_t c, const fmpz_t a, const fmpz_t m, const fmpz_t limit,
              fmpz_t den) {
  Integer t;
  fmpz_mul(t.value, a, den);
  fmpz_smod(t.value, t.value, m);
  if (fmpz_cmpabs(t.value, limit) <= 0 && fmpz_cmp(den, limit) <= 0) {
    fmpq_set_fmpz_frac(c, t.value, den);
    return true;
  }
  fmpz_mod(t.value, a, m);
  if (!fmpq_reconstruct_fmpz(c, t.value, m)) return false;
  fmpz_lcm(den, den, fmpq_denref(c));
  return true;
}

// The monic candidate whose parts have the residues r, or false where a
// coefficient does not read back; the coefficient that failed, a real part
// k as k and an imaginary one as order + k, is tried first the next time.
bool candidate(Gaussian& h, const Residues& r, long& hardest) {
  const long count = 2 * r.order;
  fmpq* values = _fmpq_vec_init(count);
  Integer den, a, factor, limit;
  fmpz_one(den.value);
  fmpz_fdiv_q_2exp(limit.value, r.modulus.value, 1);
  fmpz_sqrt(limit.value, limit.value);
  bool read = true;
  for (long j = 0; j < count && read; ++j) {
    const long index = (hardest + j) % count;
    const bool real = index < r.order;
    fmpz_poly_get_coeff_fmpz(a.value, real ? r.real.get() : r.imag.get(),
                             real ? index : index - r.order);
    read = readBack(values + index, a.value, r.modulus.value, limit.value,
                    den.value);
    if (!read) hardest = index;
  }
  if (read) {
    IntegerPolynomial real;
    IntegerPolynomial imag;
    for (long k = 0; k < count; ++k) {
      fmpz_divexact(factor.value, den.value, fmpq_denref(values + k));
      fmpz_mul(a.value, factor.value, fmpq_numref(values + k));
      fmpz_poly_set_coeff_fmpz(k < r.order ? real.get() : imag.get(),
                               k < r.order ? k : k - r.order, a.value);
    }
    fmpz_poly_set_coeff_fmpz(real.get(), r.order, den.value);
    fmpq_poly_set_fmpz_poly(h.real.get(), real.get());
    fmpq_poly_scalar_div_fmpz(h.real.get(), h.real.get(), den.value);
    fmpq_poly_set_fmpz_poly(h.imag.get(), imag.get());
    fmpq_poly_scalar_div_fmpz(h.imag.get(), h.imag.get(), den.value);
  }
  _fmpq_vec_clear(values, count);
  return read;
}

// Candidates that fail the division test before the caller is left to
// another method.
constexpr int failuresAllowed = 3;

}  // namespace

GaussianPrime gaussianPrimeAfter(ulong n) {
  GaussianPrime chosen;
  chosen.prime = n_nextprime(n, 1);
  while (chosen.prime % 4 != 1) chosen.prime = n_nextprime(chosen.prime, 1);
  chosen.rootOfMinusOne = n_sqrtmod(chosen.prime - 1, chosen.prime);
  return chosen;
}

std::optional<GaussianGcd> modularGcd(const Gaussian& p, const Gaussian& q) {
  Integer scale;
  const GaussianIntegerPolynomial f = integerMultiple(p, scale.value);
  const GaussianIntegerPolynomial g = integerMultiple(q, scale.value);
  // Every image's gcd is of order at least the gcd's; the lowest seen bounds
  // it, and only primes whose images reach that bound are joined.
  long bound = std::min(p.order(), q.order());
  Residues residues;
  long hardest = 0;
  int failures = 0;
  GaussianPrime chosen{UWORD(1) << 62, 0};
  while (true) {
    chosen = gaussianPrimeAfter(chosen.prime);
    Image real(chosen.prime), imag(chosen.prime);
    const long order = gcdImage(real, imag, chosen, f, g);
    if (order < 0) continue;
    if (order == 0) {
      GaussianGcd one{{}, copyOf(p), copyOf(q)};
      fmpq_poly_one(one.common.real.get());
      return one;
    }
    if (order > bound) continue;
    if (residues.order != order) restart(residues, order);
    bound = order;
    join(residues, real, imag);
    Gaussian h;
    if (!candidate(h, residues, hardest)) continue;
    std::optional<Gaussian> first = exactQuotient(p, h);
    std::optional<Gaussian> second =
        first ? exactQuotient(q, h) : std::optional<Gaussian>{};
    if (second)
      return GaussianGcd{std::move(h), std::move(*first), std::move(*second)};
    if (++failures == failuresAllowed) return std::nullopt;
  }
}

std::optional<Gaussian> exactQuotient(const Gaussian& p, const Gaussian& g) {
  Integer pScale, gScale, content;
  const GaussianIntegerPolynomial a = integerMultiple(p, pScale.value);
  const GaussianIntegerPolynomial b = integerMultiple(g, gScale.value);
  IntegerPolynomial norm, term, real, imag;
  fmpz_poly_sqr(norm.get(), b.real.get());
  fmpz_poly_sqr(term.get(), b.imag.get());
  fmpz_poly_add(norm.get(), norm.get(), term.get());
  fmpz_poly_content(content.value, norm.get());
  fmpz_poly_scalar_divexact_fmpz(norm.get(), norm.get(), content.value);
  // a conj(b) = (ar br + ai bi) + i (ai br - ar bi).
  fmpz_poly_mul(real.get(), a.real.get(), b.real.get());
  fmpz_poly_mul(term.get(), a.imag.get(), b.imag.get());
  fmpz_poly_add(real.get(), real.get(), term.get());
  fmpz_poly_mul(imag.get(), a.imag.get(), b.real.get());
  fmpz_poly_mul(term.get(), a.real.get(), b.imag.get());
  fmpz_poly_sub(imag.get(), imag.get(), term.get());
  // The norm being primitive, it divides an integer polynomial over the
  // rationals only with an integer quotient.
  IntegerPolynomial quotientReal, quotientImag;
  if (!fmpz_poly_divides(quotientReal.get(), real.get(), norm.get()) ||
      !fmpz_poly_divides(quotientImag.get(), imag.get(), norm.get()))
    return std::nullopt;
  // p / g = a conj(b) / (content norm) gScale / pScale.
  ExactNumber factor;
  fmpz_mul(pScale.value, pScale.value, content.value);
  fmpq_set_fmpz_frac(factor.get(), gScale.value, pScale.value);
  Gaussian quotient;
  fmpq_poly_set_fmpz_poly(quotient.real.get(), quotientReal.get());
  fmpq_poly_scalar_mul_fmpq(quotient.real.get(), quotient.real.get(),
                            factor.get());
  fmpq_poly_set_fmpz_poly(quotient.imag.get(), quotientImag.get());
  fmpq_poly_scalar_mul_fmpq(quotient.imag.get(), quotient.imag.get(),
                            factor.get());
  return quotient;
}

}  // namespace polyroots
