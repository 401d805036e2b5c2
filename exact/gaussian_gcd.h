// The greatest common divisor over the Gaussian rationals Q(i) of two
// polynomials with complex exact coefficients, from its images modulo primes
// 1 mod 4 and proven by exact division, and that exact division.
#pragma once

#include <flint/flint.h>

#include <optional>

#include "exact/gaussian_polynomial.h"

namespace polyroots {

// A prime 1 mod 4, in whose field -1 has a square root.
struct GaussianPrime {
  ulong prime = 0;
  ulong rootOfMinusOne = 0;
};

// The least such prime above n, n below 2^63.
GaussianPrime gaussianPrimeAfter(ulong n);

// The monic gcd g of p and q and the quotients p / g and q / g.
struct GaussianGcd {
  GaussianRationalPolynomial common;
  GaussianRationalPolynomial first;
  GaussianRationalPolynomial second;
};

// For p and q both nonzero: g, p / g and q / g, every one exact. The
// candidate g comes from the monic gcds of the images of p and q modulo
// primes, combined by the Chinese remainder theorem and read back as
// rationals. It is returned only once it divides both exactly: then it
// divides their gcd, whose order is at most that of every image's gcd, its
// own, so that it is the gcd. Empty in the rare case that candidates keep
// failing that test.
std::optional<GaussianGcd> modularGcd(const GaussianRationalPolynomial& p,
                                      const GaussianRationalPolynomial& q);

// p / g where g, nonzero, divides p exactly over Q(i); empty where it does
// not. By the real norm N = g conj(g): p / g = p conj(g) / N, a division of
// the two parts by N over the integers.
std::optional<GaussianRationalPolynomial> exactQuotient(
    const GaussianRationalPolynomial& p, const GaussianRationalPolynomial& g);

}  // namespace polyroots
