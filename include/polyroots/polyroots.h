// polyroots: every root, real and complex, of a polynomial with real
// coefficients of any order, by Bairstow's method with deflation (orders 1
// to 20) or by the Aberth-Ehrlich simultaneous iteration.
//
//   #include <polyroots/polyroots.h>
//
//   const double coefficients[] = {1, -6, 11, -6};  // x^3 - 6x^2 + 11x - 6
//   const polyroots::Solution solution = polyroots::solve(coefficients);
//   if (solution.status == polyroots::Status::solved) {
//     for (const std::complex<double>& root : solution.roots) use(root);
//   } else {
//     report(solution.message);
//   }
//
// Every function here is reentrant: it keeps no state between calls, so any
// number of threads may solve at once.
#pragma once

#include <complex>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "polyroots/export.h"
#include "polyroots/version.h"

namespace polyroots {

// The highest order Bairstow's engine, and the console, solve.
inline constexpr int kMaxOrder = 20;

// The quadratic factor x^2 + r*x + s, r first as the console asks for it:
// QuadraticFactor{2, -3} is x^2 + 2x - 3.
struct QuadraticFactor {
  double r;
  double s;
};

// Asked when a quadratic factor still does not fit after its attempts, with
// the last factor tried. It writes new starting values for r and s into the
// factor and returns true to try again from them, or returns false to give
// up.
using RecoveryPrompt = std::function<bool(QuadraticFactor& factor)>;

// How a call to solve ended.
enum class Status {
  solved,         // every root is in Solution::roots
  noFactorFound,  // a quadratic factor could not be found; no roots
  invalidInput,   // the coefficients were rejected; no roots
  stopped,        // Options::stop was requested during the solve; no roots
};

// Why coefficients were rejected, for a program to act on; the message says
// the same for a person.
enum class Reason {
  none,                    // not rejected
  wrongOrder,              // fewer than 2, or more than kMaxOrder + 1 for
                           // Bairstow's engine
  zeroHighestCoefficient,  // the coefficient of x^n is 0
  zeroConstantTerm,        // the constant term is 0 (console rules only)
  notANumber,              // a NaN, or a word that is not a number
  infinite,                // an infinity, or a word beyond the double range
  outOfRange,              // dividing by the highest coefficient overflows
                           // (console rules only)
  invalidExpression,       // an expression that is not a polynomial in x,
                           // or one of too high an order
  notReal,                 // a coefficient that is not real, for Bairstow's
                           // engine or the console's rules
};

// The method that finds the roots.
enum class Engine {
  automatic,  // chosen per polynomial; see Options::engine
  bairstow,   // Bairstow's method with deflation, orders 1 to kMaxOrder
  aberth,     // the Aberth-Ehrlich simultaneous iteration, any order
};

// The order in which Solution::roots lists the roots.
enum class Sort {
  engine,     // as the engine found them (see Solution::roots)
  real,       // by real part, then imaginary part, each increasing
  magnitude,  // by modulus, then argument in (-pi, pi], each increasing
};

// The further series of attempts a factor gets by default when its first
// series fails (docs/radii-and-engines.md gives the share of polynomials left
// unsolved with it, and how to measure it).
inline constexpr int kDefaultRestarts = 3;

// Settings of a solve. With polish set to false and engine set to
// Engine::bairstow, the others at their defaults give the console's roots
// wherever the console finds them without asking for new starting values.
struct Options {
  // Asked when a quadratic factor still does not fit after its five
  // attempts and its further series (restarts). When empty, the solve gives
  // up with Status::noFactorFound.
  RecoveryPrompt askForNewStart;
  // How many further series of five attempts a factor gets, each from a
  // starting pair drawn from the run's restart generator, once its first
  // series has failed; askForNewStart is consulted only after these. 0 gives
  // up (or asks) at the first failed series, as the console does. A
  // polynomial that needs no further series gets the same roots, bit for bit,
  // whatever the count.
  int restarts = kDefaultRestarts;
  // Fill Solution::radii and Solution::clusters.
  bool bounds = false;
  // Refine each root whose inclusion disk holds exactly one root by Newton
  // steps on the polynomial with the given coefficients, evaluated in the
  // extended format; the refined root is kept only where it is proven at
  // least as close to the true root as the one found, so no root gets
  // worse. Roots in groups are left as found, a complex pair stays a pair
  // of conjugates, and a real root stays real. False gives the roots as
  // the engine found them; Bairstow's engine's are the console's, bit for
  // bit.
  bool polish = true;
  // Which engine finds the roots. Automatic: at orders 1 to 4 and 6
  // Bairstow's method first, at orders 3 and 4 from the quadratic factor
  // that the closed formulas for the roots give in double, and its last
  // factors at higher orders from that of the quartic or cubic left (the
  // console's starts elsewhere), at the other orders up to kMaxOrder the
  // Aberth-Ehrlich iteration first, the faster there; the other runs too
  // where the first finds no roots or its answer is poor: a root whose
  // backward error exceeds 1024 n units of the double's roundoff (|p(z)|
  // against sum |a_k| |z|^k), whose disk is far wider than the
  // polynomial's conditioning explains, or infinite. Its answer is then
  // taken where it is not poor, and otherwise the one of the two with the
  // tighter proven disks. Above kMaxOrder the Aberth-Ehrlich iteration.
  // Bairstow's engine refuses orders above kMaxOrder.
  Engine engine = Engine::automatic;
  // Solve as the console's dialogue does: Bairstow's engine, orders 1 to
  // kMaxOrder, a zero constant term refused and so are coefficients whose
  // monic form overflows. Otherwise each zero constant term gives a root at
  // exactly zero and the rest is solved at a lower order, and coefficients
  // whose monic form leaves the range of a double, or whose roots may, are
  // first brought into range by an exact power-of-two change of variable;
  // where none keeps every coefficient, the roots are found in parts split
  // by the sizes of the roots, and their disks proven on the given
  // coefficients.
  bool consoleRules = false;
  // The threads that share the work of one solve: the Aberth-Ehrlich
  // iteration, the error radii and the polish. 0 lets the order decide: one
  // below order 1000, from it up every core the process may run on (its
  // affinity mask, as taskset sets it). The roots, radii and clusters are
  // the same, bit for bit, for every count.
  int threads = 0;
  // A way to end a long solve early from another thread: once its source's
  // request_stop() is called, the solve stops within a sweep of the
  // Aberth-Ehrlich iteration or a step of the error radii and the polish
  // and returns Status::stopped, with no roots. Without a stop source (the
  // default) nothing is checked, and a request that never comes changes
  // nothing: the results are those of a solve without it, bit for bit.
  std::stop_token stop;
  // The order of the roots in the solution; every per-root value (radius,
  // group, beyondRange) moves with its root. The sort is stable: roots that
  // compare equal stay in the engine's order, -0 equalling +0. A part that
  // is infinite (a root beyond the range of a double) compares as that
  // infinity, and the modulus of such a root is infinite, so by magnitude
  // it comes last, ordered by argument among the others like it. The argument
  // of a negative real root is pi and that of a root at zero 0, whatever the
  // signs of their zero parts.
  Sort sort = Sort::engine;
};

// The outcome of a solve.
struct Solution {
  Status status = Status::invalidInput;
  // Solved: the n roots of the polynomial of order n, in the order
  // Options::sort asks for, by default the console's:
  // the roots of the factor found last come first, the two roots of a
  // quadratic factor side by side (of a complex pair the one with the
  // positive imaginary part first, of two real roots the larger magnitude
  // first). Empty otherwise.
  std::vector<std::complex<double>> roots;
  // Solved: the count the console reports as found. A quadratic factor x^2,
  // a double root at zero, counts none, and the console does not list a
  // root whose parts are both zero. Without Options::consoleRules every
  // root counts.
  int found = 0;
  // Solved: the engine that gave the roots, Engine::bairstow or
  // Engine::aberth.
  Engine engine = Engine::automatic;
  // Solved: parallel to roots, true for a root whose magnitude lies beyond
  // the range of a double. Its parts are then rounded to the nearest double
  // each, one of them infinite, and its radius is infinite. A root below the
  // least double is given as the nearest double, 0 or subnormal, within a
  // disk that holds the true one.
  std::vector<bool> beyondRange;
  // Status::invalidInput: why, as a value to switch on; Reason::none
  // otherwise.
  Reason reason = Reason::none;
  // Not solved: one line, without a line end, saying why; the console's
  // "Error! " line with the same message.
  std::string message;
  // Solved with Options::bounds: parallel to roots, a proven error radius
  // for each. The closed disk of radius radii[j] around roots[j] contains a
  // root of the polynomial with exactly the given coefficients; every
  // rounding of the bound's own computation is accounted for. +infinity
  // where no finite radius could be proven. Empty otherwise.
  std::vector<double> radii;
  // Solved with Options::bounds: parallel to roots, the size of the group of
  // disks that the disk of roots[j] belongs to, disks that overlap or touch
  // forming one group. A group of k disks provably holds exactly k roots
  // counted with multiplicity, so 1 marks a root that its disk isolates, and
  // a multiple root or a cluster of close roots shows as a group of two or
  // more. Where the roots in range are proven apart from those beyond it,
  // their groups count roots in range only, and the roots beyond, of
  // infinite radii, form one group of their own, its size their count.
  // Empty otherwise.
  std::vector<int> clusters;
};

// Solves the polynomial whose coefficients are given highest order first:
// its order is coefficients.size() - 1, at least 1 (at most kMaxOrder for
// Bairstow's engine). The highest coefficient must not be zero and every
// coefficient must be finite; under Options::consoleRules the constant
// coefficient must not be zero either, and dividing by the highest one must
// not overflow. Otherwise the status is Status::invalidInput with the
// reason and its message.
[[nodiscard]] POLYROOTS_EXPORT Solution
solve(std::span<const double> coefficients);
[[nodiscard]] POLYROOTS_EXPORT Solution
solve(std::span<const double> coefficients, const Options& options);

// The coefficients, highest order first, of the polynomial in x that an
// expression writes: sums and differences of terms, products (with "*" or
// side by side), powers by non-negative integers ("^"), parentheses, and
// numbers as the coefficient words are written, as in "(x-1)^3 (x+2)" or
// "x^20 + 1e-300", i or j right after a number or alone being the imaginary
// unit ("(x - 2i)^2"). The expansion computes in doubles: each number is the
// double nearest to it, each part of each coefficient of a product is
// summed in the extended format and rounded once, each of a sum rounded
// once, so that integers and powers of two below 2^53 come out exact.
// Leading zeros that cancel are dropped ("x^2 - x^2 + x" is of order 1). A
// rational number ("1/3") is no double and an error here. An expression
// with the imaginary unit fills complexCoefficients, any other
// coefficients. On failure both are empty, with the reason
// (Reason::invalidExpression, or Reason::infinite for a number beyond the
// double range) and a one-line message naming the position, from 1, as in
// Invalid expression at position 4: expected a number, x or "(", found "*".
struct Expansion {
  std::vector<double> coefficients;
  std::vector<std::complex<double>> complexCoefficients;
  Reason reason = Reason::none;
  std::string message;  // empty when expanded
};
[[nodiscard]] POLYROOTS_EXPORT Expansion
expandExpression(std::string_view expression);

// Solves the polynomial that an expression writes, as expandExpression
// expands it, by the real or the complex solve; an expression that does not
// expand gives Status::invalidInput with its reason and message.
[[nodiscard]] POLYROOTS_EXPORT Solution
solveExpression(std::string_view expression);
[[nodiscard]] POLYROOTS_EXPORT Solution
solveExpression(std::string_view expression, const Options& options);

// Solves the polynomial with complex coefficients given highest order first,
// as the real solve does. Where every imaginary part is zero it is the real
// solve of the real parts, bit for bit. Otherwise the Aberth-Ehrlich engine
// finds the roots (Engine::automatic or Engine::aberth; Engine::bairstow and
// Options::consoleRules give Status::invalidInput with Reason::notReal),
// each zero constant term gives a root at exactly zero, and the polish, the
// radii and the clusters are those of real input, proven on exactly the
// given coefficients, without conjugate pairs. The parts must all be finite and
// the highest coefficient not zero; no change of variable brings
// coefficients into range, so roots whose powers leave the range of the
// extended format (|z|^n beyond about 2^16000) get infinite radii, and
// beyondRange is all false.
[[nodiscard]] POLYROOTS_EXPORT Solution
solve(std::span<const std::complex<double>> coefficients);
[[nodiscard]] POLYROOTS_EXPORT Solution solve(
    std::span<const std::complex<double>> coefficients, const Options& options);

// The version of the library linked, such as "1.2.0"; kVersion and the
// POLYROOTS_VERSION_ macros give the headers' version.
[[nodiscard]] POLYROOTS_EXPORT const char* version();

}  // namespace polyroots
