// polyroots' exact component: polynomials whose coefficients are taken
// exactly as written (integers of any length, decimals such as 0.1 = 1/10 of
// any exponent, rationals p/q, and complex numbers of such parts, as
// 1/3+2/7i), exactly as the doubles given or multiplied out exactly from an
// expression in x (over Q(i) where it has the imaginary unit), each root
// with a radius proven on those exact coefficients, and on request each
// distinct root once with its multiplicity, from the square-free
// factorization over the rationals (over Q(i) for complex coefficients).
//
//   #include <polyroots/exact.h>
//
//   const std::string words[] = {"1", "-0.1"};  // x - 1/10
//   const polyroots::ExactSolution solution = polyroots::solveExact(words, {});
//   const polyroots::ExactSolution same =
//       polyroots::solveExactExpression("x - 0.1", {});
//
// Built only with FLINT and Arb, as the library polyroots::exact; its types
// are the standard library's and polyroots'. Every function is reentrant.
#pragma once

#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {

// Settings of an exact solve.
struct ExactOptions {
  // The settings of the double answer: engine, restarts, polish, threads;
  // with bounds, ExactSolution::radii and clusters are filled, proven on the
  // exact coefficients. The console's rules do not apply.
  Options options;
  // Each distinct root once, with its multiplicity in
  // ExactSolution::multiplicities.
  bool multiplicity = false;
  // 0: the double answer. 1 and up: every root to at least so many correct
  // significant digits, in ExactSolution::realParts, imagParts and
  // radiusTexts, refined in multiprecision from the double answer.
  int digits = 0;
  // Each root classified as real or not, proven, in ExactSolution::real
  // (digits must be 0; real coefficients only). Each root's disk is that of the
  // double answer where it tells the root's kind, or else one from isolating
  // every root of its square-free factor in ball arithmetic; a real root has an
  // imaginary part of exactly 0.
  bool classify = false;
  // Only the real roots, classified so, in increasing order, always with
  // their radii and clusters; their count is exact (real coefficients
  // only).
  bool realOnly = false;
};

// The outcome of an exact solve.
struct ExactSolution {
  Status status = Status::invalidInput;
  // Not solved: why, as Solution's.
  Reason reason = Reason::none;
  std::string message;
  // Solved: the engine that gave the double answer.
  Engine engine = Engine::automatic;
  // Solved: the roots, each as the nearest doubles to its parts (a root
  // beyond the range of a double has an infinite part and is marked in
  // beyondRange), in the order Options::sort asks for; with multiplicity
  // each distinct root once, by default those of the highest multiplicity
  // first.
  std::vector<std::complex<double>> roots;
  // Parallel to roots: the closed disk of radius radii[j] around roots[j]
  // holds a root of the polynomial with exactly the coefficients given, and
  // with multiplicity one of multiplicity multiplicities[j]; +infinity
  // where none could be proven.
  std::vector<double> radii;
  // Parallel to roots: the size of the group of disks that the disk of
  // roots[j] belongs to; a group of k disks holds exactly k roots, counted
  // with multiplicity, or with multiplicity set exactly k distinct roots.
  std::vector<int> clusters;
  std::vector<bool> beyondRange;
  // With multiplicity: parallel to roots, the exact multiplicity of each.
  std::vector<int> multiplicities;
  // With digits: parallel to roots, each part in decimal to digits + 2
  // significant digits, as "-1.2340e-05" (roots holds their nearest
  // doubles), and the radius of the closed disk around the printed root
  // that holds a root, to 3 digits rounded up, as "2.51e-102": at most
  // 10^-digits times the root's magnitude, and "0.00e+00" where the
  // printed root is exact. A root of multiplicity k stands k times in a row,
  // its cluster k (with multiplicity once, its cluster 1); the disks of
  // different roots meet none other.
  std::vector<std::string> realParts;
  std::vector<std::string> imagParts;
  std::vector<std::string> radiusTexts;
  // With classify or realOnly: parallel to roots, whether each is real.
  // Clusters are then those of the disks of all the roots, real or not.
  std::vector<bool> real;
};

// Solves the polynomial whose coefficients, highest order first, are the
// words, each taken exactly as written: a real number, or a complex one
// written with i or j for the imaginary unit as an imaginary part alone
// ("-3i", "2/7j", "i") or a real part and a signed imaginary part
// ("1/3+2/7i", "2.5-1e-3j", "1-i"), each part a number of the real forms.
// Where every imaginary part is 0 the polynomial is real and solved as
// such; otherwise the double answer is that of the Aberth-Ehrlich engine
// for complex coefficients (Bairstow's engine refuses them), and classify
// and realOnly give Status::invalidInput with Reason::notReal. A word that
// is not a number gives Status::invalidInput with Reason::notANumber and a
// message naming the word; so does a zero denominator. The highest
// coefficient must not be zero and the order must be at least 1.
[[nodiscard]] ExactSolution solveExact(
    std::span<const std::string> coefficientWords, const ExactOptions& options);

// The same for coefficients given as doubles, each taken exactly: every
// finite double is an exact rational.
[[nodiscard]] ExactSolution solveExact(std::span<const double> coefficients,
                                       const ExactOptions& options);

// The same for complex coefficients given as doubles, each part taken
// exactly; real where every imaginary part is 0.
[[nodiscard]] ExactSolution solveExact(
    std::span<const std::complex<double>> coefficients,
    const ExactOptions& options);

// The same for the polynomial in x that an expression writes, as
// expandExpression reads it, multiplied out exactly: every number taken as
// written, as the words are, so that "(x - 1/3)^3" has the coefficients 1,
// -1, 1/3 and -1/27 and "x^20 + 1e-400" the constant term 10^-400; leading
// terms that cancel are dropped. An expression that is no polynomial in x,
// or whose coefficients would take more than some 32 MB (both parts of
// complex ones together), gives
// Status::invalidInput with Reason::invalidExpression and the one-line
// message that the command line prints, naming the position, from 1, as in
// Invalid expression at position 4: expected a number, x or "(", found "*".
// A zero denominator gives Reason::notANumber, an exponent beyond a million
// Reason::infinite, and an order below 1 the rejection of the words. An
// expression with the imaginary unit is multiplied out in Gaussian
// rationals, "(x - 1/3 - 2i)^2 (x + 1/7i)" to the coefficients 1,
// -2/3-27/7i, -209/63+26/21i and -4/21-5/9i, and solved as those complex
// words are: real where its imaginary parts cancel, else classify and
// realOnly give Reason::notReal.
[[nodiscard]] ExactSolution solveExactExpression(std::string_view expression,
                                                 const ExactOptions& options);

// The regions of the complex plane in which countRoots counts roots.
enum class Region {
  left,     // the open left half-plane; its boundary the imaginary axis
  right,    // the open right half-plane; its boundary the imaginary axis
  inside,   // the open unit disk; its boundary the unit circle
  outside,  // outside the closed unit disk; its boundary the unit circle
  real,     // the real axis; no boundary is counted
  upper,    // the open upper half-plane; its boundary the real axis
};

// How many roots a polynomial has in a region, decided exactly on its
// coefficients.
struct RootCount {
  // Status::solved with the counts; Status::invalidInput for coefficients
  // rejected as solveExact rejects them; Status::noFactorFound where a root
  // lies too close to the boundary for the isolation to place it (the
  // message says so): never a guess.
  Status status = Status::invalidInput;
  Reason reason = Reason::none;
  std::string message;
  // The roots in the region, counted with multiplicity ...
  long count = 0;
  // ... and those exactly on its boundary (0 for Region::real).
  long boundary = 0;
};

// Counts the roots of the polynomial whose coefficients, highest order
// first, are the words, each taken exactly as written. The roots of each
// square-free factor on the boundary are counted by exact gcds (of the real
// and imaginary parts of f(iy), the unit circle taken to the imaginary axis
// by x = (1 + z) / (1 - z)); real roots are those classify tells real
// (FLINT's exact count where it cannot tell); the others are placed by
// proven disks, those of the double answer or isolating balls.
[[nodiscard]] RootCount countRoots(
    std::span<const std::string> coefficientWords, Region region);

// The same for coefficients given as doubles, each taken exactly.
[[nodiscard]] RootCount countRoots(std::span<const double> coefficients,
                                   Region region);

// The same for the polynomial that an expression writes, expanded exactly
// and rejected as solveExactExpression expands and rejects it; one whose
// expansion is complex gives Reason::notReal.
[[nodiscard]] RootCount countExpressionRoots(std::string_view expression,
                                             Region region);

}  // namespace polyroots
