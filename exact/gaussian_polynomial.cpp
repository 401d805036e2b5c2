// Gaussian rational and integer polynomials: reading, clearing the
// denominators, evaluating in ball arithmetic, and their nearest doubles.
#include "exact/gaussian_polynomial.h"

#include <arb_fmpz_poly.h>
#include <flint/fmpz.h>

#include <cfloat>
#include <cmath>
#include <optional>
#include <utility>

namespace polyroots {

namespace {

// Carries polynomials with complex coefficients between the forms of an exact computation, the
// real and imaginary parts held as two polynomials. Words or doubles become a rational pair;
// clearing the common denominator, and for a primitive multiple the common content too, gives an
// integer pair with the same roots. Ball evaluation and differentiation read that pair through a
// view, which owns nothing, so the pair must outlive it. The rational pair also yields doubles
// scaled by powers of two. Both parts of a coefficient take the same factor, as unequal ones would
// move the roots.
bool isImaginaryUnit(char c) { return c == 'i' || c == 'j'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// Whether coefficient k of p is 0.
bool zeroCoefficient(const ExactPolynomial& p, long k) {
  // The length test comes first: one part may be shorter than the other, and its numerator array
  // has no entry k to read beyond its length.
  return k >= fmpq_poly_length(p.get()) ||
         fmpz_is_zero(fmpq_poly_numref(p.get()) + k);
}

// The numerator of p times the integer scale / den(p).
void scaledNumerator(IntegerPolynomial& f, const ExactPolynomial& p,
                     const fmpz_t scale) {
  Integer factor;
  // The exact division needs scale to be a multiple of p's denominator. For parts with
  // denominators 2 and 3, scale 6 gives the factors 3 and 2.
  fmpz_divexact(factor.value, scale, fmpq_poly_denref(p.get()));
  fmpq_poly_get_numerator(f.get(), p.get());
  fmpz_poly_scalar_mul_fmpz(f.get(), f.get(), factor.value);
}

}  // namespace

long orderOf(const GaussianView& f) {
  const long real = fmpz_poly_degree(f.real);
  // A zero part has degree -1, so the maximum ignores it and is -1 only where both parts are zero.
  return f.imag == nullptr ? real : std::max(real, fmpz_poly_degree(f.imag));
}

void evaluate(acb_t value, const GaussianView& f, const acb_t z, slong prec) {
  if (arb_is_zero(acb_imagref(z))) {
    // At a real point each part is a real value, in a third of the work.
    arb_t x;
    arb_init(x);
    arb_set(x, acb_realref(z));
    arb_fmpz_poly_evaluate_arb(acb_realref(value), f.real, x, prec);
    if (f.imag == nullptr) {
      arb_zero(acb_imagref(value));
    } else {
      arb_fmpz_poly_evaluate_arb(acb_imagref(value), f.imag, x, prec);
    }
    arb_clear(x);
    return;
  }
  // value is written here and z is read again below, so where f.imag is set the two must be
  // different variables.
  arb_fmpz_poly_evaluate_acb(value, f.real, z, prec);
  if (f.imag == nullptr) return;
  acb_t imag;
  acb_init(imag);
  arb_fmpz_poly_evaluate_acb(imag, f.imag, z, prec);
  // Multiplying by i only swaps the parts and negates one, so it adds no rounding error to the
  // ball.
  acb_mul_onei(imag, imag);
  acb_add(value, value, imag, prec);
  acb_clear(imag);
}

GaussianView view(const GaussianIntegerPolynomial& f) {
  // A null imag sends evaluate down its cheaper path, which skips the second polynomial.
  return {f.real.get(), f.imag.order() < 0 ? nullptr : f.imag.get()};
}

GaussianIntegerPolynomial derivativeOf(const GaussianView& f) {
  GaussianIntegerPolynomial derivative;
  fmpz_poly_derivative(derivative.real.get(), f.real);
  if (f.imag != nullptr) fmpz_poly_derivative(derivative.imag.get(), f.imag);
  return derivative;
}

// Stopping below the order leaves the highest coefficient uncounted: 3x^4 + x^2 gives 2, and x^3
// gives 3.
long zeroRoots(const ExactPolynomial& p) {
  long m = 0;
  while (m < p.order() && zeroCoefficient(p, m)) ++m;
  return m;
}

long zeroRoots(const GaussianRationalPolynomial& p) {
  long m = 0;
  // x^m divides p only where it divides both parts, so the first nonzero coefficient in either
  // ends the count: x^2 + ix gives 1.
  while (m < p.order() && zeroCoefficient(p.real, m) &&
         zeroCoefficient(p.imag, m)) {
    ++m;
  }
  return m;
}

ExactPolynomial shiftedRight(const ExactPolynomial& p, long m) {
  ExactPolynomial rest;
  fmpq_poly_shift_right(rest.get(), p.get(), m);
  return rest;
}

GaussianRationalPolynomial shiftedRight(const GaussianRationalPolynomial& p,
                                        long m) {
  GaussianRationalPolynomial rest;
  fmpq_poly_shift_right(rest.real.get(), p.real.get(), m);
  fmpq_poly_shift_right(rest.imag.get(), p.imag.get(), m);
  return rest;
}

GaussianRationalPolynomial copyOf(const GaussianRationalPolynomial& p) {
  GaussianRationalPolynomial copy;
  fmpq_poly_set(copy.real.get(), p.real.get());
  fmpq_poly_set(copy.imag.get(), p.imag.get());
  return copy;
}

GaussianIntegerPolynomial integerMultiple(const GaussianRationalPolynomial& p,
                                          fmpz_t scale) {
  fmpz_lcm(scale, fmpq_poly_denref(p.real.get()),
           fmpq_poly_denref(p.imag.get()));
  GaussianIntegerPolynomial f;
  scaledNumerator(f.real, p.real, scale);
  scaledNumerator(f.imag, p.imag, scale);
  return f;
}

GaussianIntegerPolynomial primitiveMultiple(
    const GaussianRationalPolynomial& p) {
  Integer scale;
  GaussianIntegerPolynomial f = integerMultiple(p, scale.value);
  Integer content;
  Integer imagContent;
  fmpz_poly_content(content.value, f.real.get());
  fmpz_poly_content(imagContent.value, f.imag.get());
  fmpz_gcd(content.value, content.value, imagContent.value);
  // The content of a zero part is 0 and gcd(0, c) = c, so a real p is divided by its own content.
  // A content of 0 means that both parts are zero, with nothing to divide by. As the gcd spans
  // both parts, 4x + 6i becomes 2x + 3i.
  if (!fmpz_is_zero(content.value) && !fmpz_is_one(content.value)) {
    fmpz_poly_scalar_divexact_fmpz(f.real.get(), f.real.get(), content.value);
    fmpz_poly_scalar_divexact_fmpz(f.imag.get(), f.imag.get(), content.value);
  }
  return f;
}

GaussianRationalPolynomial rationalCopy(const GaussianIntegerPolynomial& f) {
  GaussianRationalPolynomial p;
  fmpq_poly_set_fmpz_poly(p.real.get(), f.real.get());
  fmpq_poly_set_fmpz_poly(p.imag.get(), f.imag.get());
  return p;
}

GaussianRationalPolynomial exactFromDoubles(
    std::span<const std::complex<double>> coefficients) {
  std::vector<double> real;
  std::vector<double> imag;
  for (const std::complex<double> c : coefficients) {
    real.push_back(c.real());
    imag.push_back(c.imag());
  }
  return {exactFromDoubles(real), exactFromDoubles(imag)};
}

WordError readExactComplexNumber(std::string_view word, fmpq_t re, fmpq_t im) {
  // readExactComplexPolynomial reuses im from word to word; without this a real word would keep
  // the imaginary part of the word before.
  fmpq_zero(im);
  if (word.empty() || !isImaginaryUnit(word.back())) {
    return readExactNumber(word, re);
  }
  const std::string_view rest = word.substr(0, word.size() - 1);
  // The real part ends at the last sign that starts no exponent and is not
  // the word's first character.
  std::size_t split = 0;
  // i runs from the last character down to 1, so a leading sign never splits and an empty rest
  // skips the loop. In "2.5-1e-3j" the minus at index 6 follows an e and is passed over; the one
  // at index 3 splits "2.5" from "-1e-3".
  for (std::size_t i = rest.size(); i-- > 1;) {
    if (isSign(rest[i]) && rest[i - 1] != 'e' && rest[i - 1] != 'E') {
      split = i;
      break;
    }
  }
  fmpq_zero(re);
  if (split > 0) {
    const WordError error = readExactNumber(rest.substr(0, split), re);
    if (error != WordError::none) return error;
  }
  const std::string_view imag = rest.substr(split);
  // A unit without digits: "i" leaves nothing here and "1-i" leaves "-", so the value 1 or -1 is
  // set without reading a number.
  if (imag.empty() || imag == "+" || imag == "-") {
    fmpq_set_si(im, imag == "-" ? -1 : 1, 1);
    return WordError::none;
  }
  return readExactNumber(imag, im);
}

GaussianReading readExactComplexPolynomial(std::span<const std::string> words) {
  GaussianReading reading;
  ExactNumber re;
  ExactNumber im;
  // Words come highest order first, so word i is the coefficient of x^(order - i). With no words
  // the order is -1, the loop does not run and the polynomial stays zero.
  const long order = static_cast<long>(words.size()) - 1;
  for (long i = 0; i <= order; ++i) {
    const std::string& word = words[static_cast<std::size_t>(i)];
    const WordError error = readExactComplexNumber(word, re.get(), im.get());
    if (error == WordError::none) {
      fmpq_poly_set_coeff_fmpq(reading.polynomial.real.get(), order - i,
                               re.get());
      fmpq_poly_set_coeff_fmpq(reading.polynomial.imag.get(), order - i,
                               im.get());
      continue;
    }
    WordRejection rejection = wordRejection(error, word);
    reading.reason = rejection.reason;
    reading.message = std::move(rejection.message);
    // Drops the coefficients stored before the rejected word, so a failed reading carries no
    // partial polynomial.
    reading.polynomial = GaussianRationalPolynomial();
    return reading;
  }
  return reading;
}

NearestComplexDoubles nearestDoubles(const GaussianRationalPolynomial& p) {
  const long order = p.order();
  ExactNumber parts[2];
  const ExactPolynomial* polynomials[2] = {&p.real, &p.imag};
  std::vector<std::optional<long>> exponents(
      static_cast<std::size_t>(order + 1));
  bool inRange = true;
  for (long k = 0; k <= order; ++k) {
    std::optional<long>& exponent = exponents[static_cast<std::size_t>(k)];
    for (int i = 0; i < 2; ++i) {
      fmpq_poly_get_coeff_fmpq(parts[i].get(), polynomials[i]->get(), k);
      if (fmpq_is_zero(parts[i].get())) continue;
      const long e = binaryExponent(parts[i].get());
      // The larger exponent of the two parts stands for the coefficient; it stays empty where both
      // are 0.
      exponent = std::max(exponent.value_or(e), e);
      const double d = nearestDouble(parts[i].get());
      // A single nonzero part that overflows, or falls below the least normal double and so may
      // lose bits, clears inRange for the whole polynomial.
      inRange = inRange && std::isfinite(d) && std::fabs(d) >= DBL_MIN;
    }
  }
  const PowerScaling scaling = powerScaling(exponents, inRange);
  NearestComplexDoubles nearest;
  nearest.rootExponent = scaling.rootExponent;
  nearest.coefficients.resize(static_cast<std::size_t>(order + 1));
  for (long k = 0; k <= order; ++k) {
    double values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
      fmpq_poly_get_coeff_fmpq(parts[i].get(), polynomials[i]->get(), k);
      // The exact value is scaled before it is rounded, so a part beyond the range of doubles can
      // still be brought into it. With rootExponent 3 and valueExponent -5, coefficient 2 takes
      // the exponent 3 * 2 - 5 = 1.
      scaleByPowerOfTwo(parts[i].get(),
                        scaling.rootExponent * k + scaling.valueExponent);
      values[i] = nearestDouble(parts[i].get());
    }
    nearest.coefficients[static_cast<std::size_t>(order - k)] = {values[0],
                                                                 values[1]};
  }
  return nearest;
}

}  // namespace polyroots
