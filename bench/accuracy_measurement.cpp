// How well the proven disks and the polish do against true roots computed
// in high precision, over seeded families of polynomials: whether every
// disk, printed or stored, holds a true root and every group its count;
// how large the radii of isolated roots are against their true error; the
// relative error of the default roots; and whether the polish ever made a
// root worse.
//
// The true roots are those of the polynomial with exactly the double
// coefficients solved: Aberth's iteration in 192-bit arithmetic refines
// them from the roots the polynomial was built from, or from the roots
// found where it was not built from roots.
//
// Arguments name the families to measure, "clustered" for one; without
// any, all of them are.
#include <algorithm>
#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <complex>
#include <cstdio>
#include <functional>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace {

using polyroots::Options;
using polyroots::Solution;
using polyroots::Status;
using Real =
    boost::multiprecision::number<boost::multiprecision::cpp_bin_float<192>,
                                  boost::multiprecision::et_off>;
using Complex = std::complex<double>;

// std::complex is specified only for the standard floating-point types, so complex numbers over
// Real have their own small type.
struct Big {
  Real re, im;
};
Big operator+(const Big& a, const Big& b) { return {a.re + b.re, a.im + b.im}; }
Big operator-(const Big& a, const Big& b) { return {a.re - b.re, a.im - b.im}; }
Big operator*(const Big& a, const Big& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
// Multiplies by the conjugate of b and divides by its squared modulus, so b must not be zero.
Big operator/(const Big& a, const Big& b) {
  const Real d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
// The squares stay in range even for roots near 1e280, as the exponent of Real reaches far beyond
// that of double.
Real modulus(const Big& a) { return sqrt(a.re * a.re + a.im * a.im); }
// Exact, since Real holds every finite double without rounding.
Big big(Complex z) { return {Real(z.real()), Real(z.imag())}; }

// The roots of a polynomial without a zero root, by Aberth's iteration from
// distinct starting points near the given ones.
std::vector<Big> nonZeroRoots(const std::vector<double>& a,
                              const std::vector<Complex>& near) {
  // near must hold one entry per root, a.size() - 1 of them, as its size alone sets how many roots
  // are sought.
  const std::size_t n = near.size();
  double scale = 0;
  for (const Complex& x : near) scale = std::max(scale, std::abs(x));
  std::vector<Big> z(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double size = std::abs(near[i]);
    // Equal starting points would make 1 / (z[i] - z[j]) below divide by zero, so each is moved by
    // 1e-12 of its size in a direction that turns by 2.1 radians per index. Three copies of 2 move
    // by 2e-12 at the angles 0.7, 2.8 and 4.9. A point at zero has no size of its own and moves by
    // 1e-32 of the largest.
    const double nudge = 1e-12 * (size > 0 ? size : 1e-20 * scale);
    z[i] = big(near[i] + std::polar(nudge, 0.7 + 2.1 * static_cast<double>(i)));
  }
  const Real tolerance = ldexp(Real(1), -120);
  // Without convergence the loop ends after 1000 sweeps, and the last values are returned with no
  // sign of it.
  for (int iteration = 0; iteration < 1000; ++iteration) {
    Real largest = 0;
    for (std::size_t i = 0; i < n; ++i) {
      // Horner's scheme for the value p and the derivative d together; d must be updated first, as
      // it needs the p of the step before. For 1, 0, -4 at 3, d goes 0, 1, 6 and p goes 1, 3, 5,
      // which are p'(3) = 6 and p(3) = 5.
      Big p{Real(a[0]), 0}, d{0, 0};
      for (std::size_t k = 1; k < a.size(); ++k) {
        d = d * z[i] + p;
        p = p * z[i] + Big{Real(a[k]), 0};
      }
      // An exact root stays put; at a multiple root the derivative is zero as well and the
      // quotient would be 0 / 0.
      if (modulus(p) == 0) continue;
      const Big newton = p / d;
      Big sum{0, 0};
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i) sum = sum + Big{1, 0} / (z[i] - z[j]);
      }
      // Newton's step corrected by the pull of the other roots, which keeps two points from
      // settling on the same simple root. z[i] is replaced at once, so later roots of the same
      // sweep already use the new value.
      const Big step = newton / (Big{1, 0} - newton * sum);
      z[i] = z[i] - step;
      largest = std::max(largest, modulus(step) / modulus(z[i]));
    }
    if (largest < tolerance) break;
  }
  return z;
}

// The roots of the polynomial with exactly these coefficients: exact zeros
// for its trailing zero coefficients, and the others by Aberth's iteration
// from distinct starting points near the given ones, less as many of the
// smallest.
std::vector<Big> trueRoots(std::vector<double> a, std::vector<Complex> near) {
  std::vector<Big> zeros;
  // Coefficients run from the highest order down, so each trailing zero is one root at zero: 1,
  // -1, 0, 0 gives two zeros and leaves 1, -1.
  while (a.size() > 1 && a.back() == 0) {
    a.pop_back();
    zeros.push_back({0, 0});
  }
  // The smallest starting points stand for the zero roots just split off. Dropping them keeps one
  // point per remaining root, so near needs at least as many entries as there are zeros.
  std::sort(near.begin(), near.end(),
            [](Complex x, Complex y) { return std::abs(x) > std::abs(y); });
  near.resize(near.size() - zeros.size());
  std::vector<Big> z = nonZeroRoots(a, near);
  z.insert(z.end(), zeros.begin(), zeros.end());
  return z;
}

// The monic polynomial with these roots (a complex root stands for its
// pair), multiplied out in high precision and rounded to double.
std::vector<double> fromRoots(const std::vector<Complex>& roots) {
  std::vector<Real> p{1};
  // Multiplies p by the factor f, a convolution of the two coefficient lists, both from the
  // highest order down.
  auto times = [&p](const std::vector<Real>& f) {
    std::vector<Real> next(p.size() + f.size() - 1, Real(0));
    for (std::size_t i = 0; i < p.size(); ++i)
      for (std::size_t j = 0; j < f.size(); ++j) next[i + j] += p[i] * f[j];
    p = next;
  };
  for (const Complex& z : roots) {
    if (z.imag() == 0) {
      times({1, -Real(z.real())});
    } else {
      const Big b = big(z);
      // A root and its conjugate give one real factor: 1+2i gives 1, -2, 5.
      times({1, -2 * b.re, b.re * b.re + b.im * b.im});
    }
  }
  std::vector<double> a;
  // Rounding moves the roots a little, so the roots passed in are only starting points for
  // trueRoots and not the truth itself.
  for (const Real& c : p) a.push_back(static_cast<double>(c));
  return a;
}

// Writes out the conjugates that fromRoots implies, so that the list has one entry per root, as
// nonZeroRoots needs.
std::vector<Complex> allRoots(const std::vector<Complex>& roots) {
  std::vector<Complex> all;
  for (const Complex& z : roots) {
    all.push_back(z);
    if (z.imag() != 0) all.push_back(std::conj(z));
  }
  return all;
}

struct Polynomial {
  std::vector<double> coefficients;
  std::vector<Complex> known;  // empty: start from the roots found
};

using Family = std::function<std::vector<Polynomial>(std::mt19937_64&)>;

// Orders 3 to 20 are 18 orders, so a count of 200 makes 3600 polynomials.
std::vector<Polynomial> perOrder(int count,
                                 const std::function<Polynomial(int)>& make) {
  std::vector<Polynomial> all;
  for (int n = 3; n <= 20; ++n)
    for (int k = 0; k < count; ++k) all.push_back(make(n));
  return all;
}

// n roots: real ones and complex pairs drawn by draw, as many as fit.
std::vector<Complex> drawnRoots(int n, std::mt19937_64& random,
                                const std::function<Complex()>& draw) {
  std::vector<Complex> roots;
  int left = n;
  while (left > 0) {
    Complex z = draw();
    // With one place left a pair no longer fits, so the root is made real; otherwise about half
    // the draws are.
    if (left == 1 || random() % 2 == 0) z = z.real();
    // Roots are kept in the upper half plane, as the conjugate is implied by fromRoots and added
    // by allRoots.
    if (z.imag() != 0 && z.imag() < 0) z = std::conj(z);
    roots.push_back(z);
    left -= z.imag() == 0 ? 1 : 2;
  }
  return roots;
}

// Redraws a zero in any place, not only at the ends, so these polynomials have their full order
// and no root at zero.
std::vector<double> randomCoefficients(int n,
                                       const std::function<double()>& draw) {
  std::vector<double> a(n + 1);
  for (double& c : a) {
    do c = draw();
    while (c == 0);
  }
  return a;
}

// The order of the entries matters: they draw in turn from one generator, so a new family that
// draws changes the polynomials of those after it. main also finds the families with isolated-root
// figures by these names.
const std::vector<std::pair<const char*, Family>> kFamilies = {
    {"random integer",
     [](std::mt19937_64& r) {
       std::uniform_int_distribution<int> d(-10, 10);
       return perOrder(200, [&](int n) {
         return Polynomial{randomCoefficients(n, [&] { return double(d(r)); }),
                           {}};
       });
     }},
    {"Gaussian",
     [](std::mt19937_64& r) {
       std::normal_distribution<double> d;
       return perOrder(200, [&](int n) {
         return Polynomial{randomCoefficients(n, [&] { return d(r); }), {}};
       });
     }},
    {"clustered",
     [](std::mt19937_64& r) {
       std::uniform_real_distribution<double> u(-1, 1);
       return perOrder(100, [&](int n) {
         const Complex centre{u(r), u(r)};
         // u(r) + 1 runs from 0 to 2, so the exponent runs from -2 down to -6 and the spread from
         // 1e-2 to 1e-6.
         const double spread = std::pow(10.0, -2 - 2 * (u(r) + 1));
         // About a third of the draws fall anywhere in a square of half-width 3, and the others
         // within spread of the centre. Draws that drawnRoots makes real gather around the
         // centre's real part instead.
         const std::vector<Complex> roots = drawnRoots(n, r, [&] {
           return r() % 3 == 0 ? Complex{3 * u(r), 3 * u(r)}
                               : centre + spread * Complex{u(r), u(r)};
         });
         return Polynomial{fromRoots(roots), allRoots(roots)};
       });
     }},
    {"multiple roots",
     [](std::mt19937_64& r) {
       std::uniform_int_distribution<int> d(-4, 4);
       return perOrder(50, [&](int n) {
         std::vector<Complex> roots;
         int left = n;
         while (left > 0) {
           Complex z{double(d(r)),
                     left > 1 && r() % 2 ? double(1 + r() % 3) : 0.0};
           const int size = z.imag() == 0 ? 1 : 2;
           // Repeats the root one to three times, or fewer where the order is used up: with n = 4,
           // a pair meant three times goes in twice.
           for (int m = 1 + int(r() % 3); m > 0 && left >= size;
                --m, left -= size)
             roots.push_back(z);
         }
         // No root is larger than 5 in modulus, so the coefficients stay below 6^20, about 3.7e15
         // and under 2^53. They are therefore exact integers in double, and the multiple roots
         // stay truly multiple.
         return Polynomial{fromRoots(roots), allRoots(roots)};
       });
     }},
    {"Wilkinson",
     [](std::mt19937_64&) {
       std::vector<Polynomial> all;
       for (int n = 3; n <= 20; ++n) {
         std::vector<Complex> roots;
         // At n = 20 the constant term is 20!, about 2.4e18 and past 2^53, where double no longer
         // holds every integer, so the true roots need not be exactly 1 to n.
         for (int k = 1; k <= n; ++k) roots.push_back(k);
         all.push_back({fromRoots(roots), roots});
       }
       return all;
     }},
    {"orthogonal",
     [](std::mt19937_64&) {
       std::vector<Polynomial> all;
       for (int n = 3; n <= 20; ++n) {
         std::vector<Complex> chebyshev, legendreNear;
         for (int k = 1; k <= n; ++k) {
           // The middle root of an odd order comes out as a tiny number and not as 0, because no
           // double is an exact odd multiple of pi / 2.
           chebyshev.push_back(
               std::cos(std::numbers::pi * (2 * k - 1) / (2 * n)));
         }
         all.push_back({fromRoots(chebyshev), chebyshev});
         // Hermite H_n: the recurrence H_{k+1} = 2x H_k - 2k H_{k-1}.
         std::vector<double> h0{1}, h1{2, 0};
         for (int k = 1; k < n; ++k) {
           std::vector<double> next(h1.size() + 1, 0.0);
           // Multiplying by 2x appends a zero at the low end, and h0, two orders lower, lines up
           // two places further on. For k = 1, 2, 0 becomes 4, 0, 0 and less 2 times 1 gives 4, 0,
           // -2, which is H_2.
           for (std::size_t i = 0; i < h1.size(); ++i) next[i] += 2 * h1[i];
           for (std::size_t i = 0; i < h0.size(); ++i)
             next[i + 2] -= 2 * k * h0[i];
           h0 = h1;
           h1 = next;
         }
         // Odd orders have a zero constant term and are left out. The others give no known roots,
         // so the truth starts from those found.
         if (h1.back() != 0) all.push_back({h1, {}});
       }
       return all;
     }},
    {"scaled",
     [](std::mt19937_64& r) {
       std::uniform_int_distribution<int> d(-10, 10);
       return perOrder(50, [&](int n) {
         // Products of n roots stay within the range of doubles.
         std::uniform_int_distribution<int> e(-280 / n, 280 / n);
         std::vector<Complex> roots = drawnRoots(n, r, [&] {
           return Complex{double(d(r)), double(d(r))};
         });
         // One scale for the whole polynomial. With the integer division above, order 3 reaches
         // 1e93 and order 20 reaches 1e14, so the product of the scales is at most 1e280.
         const double scale = std::pow(10.0, e(r));
         for (Complex& z : roots) {
           // Zero would stay zero at any scale.
           if (z == 0.0) z = 1;
           z *= scale;
         }
         return Polynomial{fromRoots(roots), allRoots(roots)};
       });
     }},
    {"near overflow",
     [](std::mt19937_64& r) {
       std::uniform_int_distribution<int> d(-10, 10);
       return perOrder(50, [&](int n) {
         std::vector<double> a =
             randomCoefficients(n, [&] { return double(d(r)); });
         // The largest coefficient is 1e308, still finite, but the sum of two such already
         // overflows a double.
         for (double& c : a) c *= 1e307;
         return Polynomial{a, {}};
       });
     }},
};

// Sorts its own copy and takes the value at q times the size, rounded down: the median of four
// values is the third. Without values it gives NaN, which prints as nan.
double quantile(std::vector<double> values, double q) {
  if (values.empty()) return std::nan("");
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, std::size_t(q * values.size()))];
}

// disks and printed count the plain and the polished solution together, so they can reach twice
// roots. The vectors hold figures of isolated roots only.
struct Counts {
  long polynomials = 0, roots = 0, unsolved = 0;
  long disks = 0, disksMissed = 0, groupsMissed = 0;
  long printed = 0, printedMissed = 0;
  long polishedWorse = 0;
  std::vector<double> ratio, ratioPolished, relativeError;
};

Real distance(const Big& a, const Big& b) { return modulus(a - b); }

// Whether every finite disk holds a true root and every group of k disks
// exactly k of them; counts the disks that miss.
void checkDisks(const Solution& s, const std::vector<Big>& truth, Counts& c) {
  const std::size_t n = s.roots.size();
  // Groups: disks that meet, directly or through others.
  std::vector<int> groups(n);
  for (std::size_t i = 0; i < n; ++i) groups[i] = static_cast<int>(i);
  // Each disk takes the lowest label among those it meets, until a pass changes nothing. If disk 2
  // meets both 0 and 1, the first pass gives 2 the label 0 and the second passes it on to 1. A
  // disk of infinite radius meets every other, so a single one joins them all into one group.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < n; ++i)
      for (std::size_t j = 0; j < n; ++j)
        if (groups[j] < groups[i] &&
            distance(big(s.roots[i]), big(s.roots[j])) <=
                Real(s.radii[i]) + s.radii[j]) {
          groups[i] = groups[j];
          merged = true;
        }
  }
  for (std::size_t i = 0; i < n; ++i) {
    // An infinite radius claims nothing and is not counted as a disk.
    if (std::isinf(s.radii[i])) continue;
    ++c.disks;
    bool holds = false;
    for (const Big& t : truth)
      holds = holds || distance(t, big(s.roots[i])) <= s.radii[i];
    c.disksMissed += !holds;
  }
  // A label is the index of the lowest disk in its group, so labels no longer in use come out with
  // size 0.
  for (int g = 0; g < static_cast<int>(n); ++g) {
    int size = 0;
    bool infinite = false;
    for (std::size_t i = 0; i < n; ++i) {
      if (groups[i] != g) continue;
      ++size;
      infinite = infinite || std::isinf(s.radii[i]);
    }
    // A group with an infinite disk cannot be checked, and as such a disk joins all the others, no
    // group of that solution is.
    if (size == 0 || infinite) continue;
    int held = 0;
    for (const Big& t : truth) {
      // A true root inside several disks of the group counts once, while a double root stands
      // twice in truth and counts twice.
      bool in = false;
      for (std::size_t i = 0; i < n && !in; ++i)
        in = groups[i] == g && distance(t, big(s.roots[i])) <= s.radii[i];
      held += in;
    }
    c.groupsMissed += held != size;
  }
}

// Every printed text disk holds a true root.
void checkPrinted(const Solution& s, const std::vector<Big>& truth, Counts& c) {
  for (std::size_t j = 0; j < s.roots.size(); ++j) {
    // Zero roots and roots without a finite radius are left out here.
    if (s.roots[j] == 0.0 || std::isinf(s.radii[j])) continue;
    std::istringstream line(polyroots::rootLine(s, j));
    std::string re, im, radius;
    line >> re >> im >> radius;
    // The last character of the imaginary field is dropped, and the rest is read as a number.
    im.pop_back();
    // The decimals are read in Real, so the disk tested is the one printed and not its rounding to
    // double.
    const Big centre{Real(re), Real(im)};
    ++c.printed;
    bool holds = false;
    for (const Big& t : truth)
      holds = holds || distance(t, centre) <= Real(radius);
    c.printedMissed += !holds;
  }
}

// truth must not be empty. Roots are not paired off, so two computed roots may share the same
// nearest true one.
Real nearest(const Big& z, const std::vector<Big>& truth) {
  Real best = distance(z, truth[0]);
  for (const Big& t : truth) best = std::min(best, distance(z, t));
  return best;
}

void measure(const Polynomial& p, bool isolatedFigures, Counts& c) {
  Options plain;
  plain.bounds = true;
  plain.polish = false;
  Options polished = plain;
  polished.polish = true;
  const Solution found = polyroots::solve(p.coefficients, plain);
  const Solution better = polyroots::solve(p.coefficients, polished);
  ++c.polynomials;
  // If either solve fails, the polynomial counts once as unsolved and enters no other figure.
  if (found.status != Status::solved || better.status != Status::solved) {
    ++c.unsolved;
    return;
  }
  // Both solutions are held against this one truth, so their errors can be compared.
  const std::vector<Big> truth =
      trueRoots(p.coefficients, p.known.empty() ? found.roots : p.known);
  c.roots += static_cast<long>(found.roots.size());
  for (const Solution* s : {&found, &better}) {
    checkDisks(*s, truth, c);
    checkPrinted(*s, truth, c);
  }
  for (std::size_t i = 0; i < found.roots.size(); ++i) {
    const Real before = nearest(big(found.roots[i]), truth);
    const Real after = nearest(big(better.roots[i]), truth);
    // Root i of both solutions is taken for the same root, which needs both to list them in the
    // same order. Any growth of the error counts, however small.
    c.polishedWorse += after > before;
    if (!isolatedFigures) continue;
    const double size = std::abs(found.roots[i]);
    if (found.clusters[i] == 1 && std::isfinite(found.radii[i]) && size > 0) {
      // The error is taken as at least 2^-53 of the root's size, as an exactly found root would
      // otherwise divide by zero. A root 2 with radius 1e-15 and no error gives 1e-15 / 2.2e-16,
      // about 4.5.
      const double floor = 0x1p-53 * size;
      c.ratio.push_back(found.radii[i] /
                        std::max(static_cast<double>(before), floor));
    }
    if (better.clusters[i] == 1 && std::isfinite(better.radii[i]) && size > 0) {
      const double floor = 0x1p-53 * size;
      c.ratioPolished.push_back(better.radii[i] /
                                std::max(static_cast<double>(after), floor));
      // Not held to the floor, so an exact root enters as 0.
      c.relativeError.push_back(static_cast<double>(after) / size);
    }
  }
}

}  // namespace

// Each family named on the command line, or all of them; the polynomials of
// a family are the same either way.
int main(int argc, char** argv) {
  const std::vector<std::string> chosen(argv + 1, argv + argc);
  std::mt19937_64 random(20261222);
  Counts total;
  std::printf("%-15s %6s %6s %5s  %-21s %-17s %-13s %5s\n", "family", "polys",
              "roots", "unsol", "JSON disks missed", "groups missed",
              "text missed", "worse");
  for (const auto& [name, family] : kFamilies) {
    Counts c;
    const std::string n = name;
    const bool isolated =
        n == "random integer" || n == "Gaussian" || n == "clustered";
    // Drawn before the check for a chosen family: skipping the draws would leave the generator in
    // another state and change every later family that draws.
    const std::vector<Polynomial> polynomials = family(random);
    if (!chosen.empty() &&
        std::find(chosen.begin(), chosen.end(), n) == chosen.end()) {
      continue;
    }
    for (const Polynomial& p : polynomials) measure(p, isolated, c);
    std::printf(
        "%-15s %6ld %6ld %5ld  %7ld of %-9ld %5ld %-11s %5ld of %-6ld %5ld\n",
        name, c.polynomials, c.roots, c.unsolved, c.disksMissed, c.disks,
        c.groupsMissed, "", c.printedMissed, c.printed, c.polishedWorse);
    // Output to a file or pipe is buffered in blocks, so this shows each family as soon as it is
    // done.
    std::fflush(stdout);
    if (isolated) {
      std::printf(
          "  isolated roots: radius / max(error, half ulp) median %.2f p99 "
          "%.2f;"
          " polished median %.2f p99 %.2f; polished relative error p95 %.2e\n",
          quantile(c.ratio, 0.5), quantile(c.ratio, 0.99),
          quantile(c.ratioPolished, 0.5), quantile(c.ratioPolished, 0.99),
          quantile(c.relativeError, 0.95));
      // The values themselves are pooled, because quantiles over all three families cannot be
      // worked out from the quantiles of each.
      total.ratio.insert(total.ratio.end(), c.ratio.begin(), c.ratio.end());
      total.ratioPolished.insert(total.ratioPolished.end(),
                                 c.ratioPolished.begin(),
                                 c.ratioPolished.end());
      total.relativeError.insert(total.relativeError.end(),
                                 c.relativeError.begin(),
                                 c.relativeError.end());
    }
  }
  // Prints nan throughout when none of the three families was chosen.
  std::printf(
      "isolated roots of the three families: median %.2f p99 %.2f; polished "
      "median %.2f p99 %.2f; polished relative error p95 %.2e\n",
      quantile(total.ratio, 0.5), quantile(total.ratio, 0.99),
      quantile(total.ratioPolished, 0.5), quantile(total.ratioPolished, 0.99),
      quantile(total.relativeError, 0.95));
}
