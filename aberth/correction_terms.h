// What the corrections of both sweeps, for real and for complex
// coefficients, share: a complex number in double or Extended with the few
// operations of the steps written out (std::complex's product checks every
// result for infinities, a call each time), the correction's numerator and
// denominator from Horner's values, and the noise levels of Horner's rule.
#pragma once

#include <cmath>
#include <cstddef>

#include "base/extended.h"
#include "base/extended_complex.h"

namespace polyroots::aberth_terms {

template <typename Real>
struct Pair {
  Real re;
  Real im;
};

template <typename Real>
Pair<Real> times(const Pair<Real>& a, const Pair<Real>& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline double absolute(double x) { return std::abs(x); }
inline Extended absolute(const Extended& x) { return magnitude(x); }

template <typename Real>
Real larger(const Real& a, const Real& b) {
  return a < b ? b : a;
}

// A correction, or none where |p| lies within the noise of its evaluation.
template <typename Real>
struct Correction {
  Pair<Real> value;
  bool quiet = false;
};

// The correction's numerator and denominator from p and p' (d) by Horner's
// rule at x: p and p' - p s at z = x, or z r and n r - w r' - z r s on the
// reversed side, where x = w = 1/z, p(z) = z^n r(w) and p, d hold r, r'.
template <typename Real>
struct Terms {
  Pair<Real> numerator;
  Pair<Real> denominator;
};

template <typename Real>
Terms<Real> correctionTerms(const Pair<Real>& p, const Pair<Real>& d,
                            const Pair<Real>& s, const Pair<Real>& point,
                            const Pair<Real>& x, std::size_t n, bool reversed) {
  if (!reversed) {
    const Pair<Real> ps = times(p, s);
    return {p, {d.re - ps.re, d.im - ps.im}};
  }
  const Pair<Real> numerator = times(point, p);
  const Pair<Real> xd = times(x, d);
  const Pair<Real> zps = times(numerator, s);
  const Real order = static_cast<double>(n);
  return {numerator,
          {order * p.re - xd.re - zps.re, order * p.im - xd.im - zps.im}};
}

// Values in double whose rounding errors are within 4 (n + 1) 2^-53 S are
// taken as noise, and in Extended those within the bound of the scale-safe
// evaluation, (8n + 2) 2^-64 S; Horner's rule with complex coefficients
// rounds at most once more a step, within the same bounds.
inline double doubleNoise(std::size_t n) {
  return 4.0 * static_cast<double>(n + 1) * 0x1p-53;
}
inline double extendedNoise(std::size_t n) {
  return (8.0 * static_cast<double>(n) + 2.0) * 0x1p-64;
}

}  // namespace polyroots::aberth_terms
