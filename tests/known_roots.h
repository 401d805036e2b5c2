// Polynomials built exactly from known roots for the exact component's
// tests, and whether a disk holds a known root, decided exactly.
#pragma once

#include <flint/fmpq.h>
#include <flint/fmpq_poly.h>
#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

#include "exact/exact_polynomial.h"

namespace polyroots::tests {

// A root re + i im, the parts exact words, with its multiplicity; a root
// with im != 0 stands for itself and its conjugate.
struct KnownRoot {
  std::string re;
  std::string im;
  long multiplicity;
};

inline void readPart(const std::string& word, fmpq_t value) {
  EXPECT_EQ(readExactNumber(word, value), WordError::none) << word;
}

// The coefficients, highest first, as exact words.
inline std::vector<std::string> wordsOf(const ExactPolynomial& p) {
  std::vector<std::string> words;
  for (long k = p.order(); k >= 0; --k) {
    ExactNumber c;
    fmpq_poly_get_coeff_fmpq(c.get(), p.get(), k);
    char* text = fmpq_get_str(nullptr, 10, c.get());
    words.emplace_back(text);
    flint_free(text);
  }
  return words;
}

// The product of (x - re)^m for each real root and (x^2 - 2 re x + re^2 +
// im^2)^m for each pair, exactly, as words.
inline std::vector<std::string> fromRoots(const std::vector<KnownRoot>& roots) {
  ExactPolynomial p;
  fmpq_poly_set_si(p.get(), 1);
  for (const KnownRoot& root : roots) {
    ExactNumber re;
    ExactNumber im;
    readPart(root.re, re.get());
    readPart(root.im, im.get());
    ExactPolynomial factor;
    ExactNumber c;
    if (fmpq_is_zero(im.get())) {
      fmpq_poly_set_coeff_si(factor.get(), 1, 1);
      fmpq_neg(c.get(), re.get());
      fmpq_poly_set_coeff_fmpq(factor.get(), 0, c.get());
    } else {
      fmpq_poly_set_coeff_si(factor.get(), 2, 1);
      fmpq_mul_si(c.get(), re.get(), -2);
      fmpq_poly_set_coeff_fmpq(factor.get(), 1, c.get());
      fmpq_mul(c.get(), re.get(), re.get());
      fmpq_addmul(c.get(), im.get(), im.get());
      fmpq_poly_set_coeff_fmpq(factor.get(), 0, c.get());
    }
    for (long k = 0; k < root.multiplicity; ++k) {
      fmpq_poly_mul(p.get(), p.get(), factor.get());
    }
  }
  return wordsOf(p);
}

// |centre - (re + i im)| <= radius, exactly.
inline bool holds(std::complex<double> centre, double radius,
                  const std::string& re, const std::string& im) {
  const auto exactly = [](fmpq_t to, double d) {
    const double parts[] = {d, 1.0};  // d x + 1
    const ExactPolynomial p = exactFromDoubles(parts);
    fmpq_poly_get_coeff_fmpq(to, p.get(), 1);
  };
  ExactNumber part;
  ExactNumber given;
  ExactNumber sum;
  exactly(part.get(), centre.real());
  readPart(re, given.get());
  fmpq_sub(part.get(), part.get(), given.get());
  fmpq_mul(sum.get(), part.get(), part.get());
  exactly(part.get(), centre.imag());
  readPart(im, given.get());
  fmpq_sub(part.get(), part.get(), given.get());
  fmpq_addmul(sum.get(), part.get(), part.get());
  exactly(part.get(), radius);
  fmpq_mul(part.get(), part.get(), part.get());
  return fmpq_cmp(sum.get(), part.get()) <= 0;
}

}  // namespace polyroots::tests
