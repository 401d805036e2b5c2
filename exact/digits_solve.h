// Every root of a polynomial with exact rational or Gaussian rational
// coefficients to a chosen number of correct significant digits, each in a
// proven disk.
#pragma once

#include <string>
#include <vector>

#include "exact/decimal_root.h"
#include "exact/exact_polynomial.h"
#include "exact/gaussian_polynomial.h"
#include "polyroots/polyroots.h"

namespace polyroots {

struct DigitsSolution {
  Status status = Status::invalidInput;
  Reason reason = Reason::none;
  std::string message;                // not solved: why, in one line
  Engine engine = Engine::automatic;  // that of the double answer
  // Solved: the roots, each with the disk around its printed value that
  // holds it, the radius at most 10^-digits times the root's magnitude (0
  // for a root printed exactly). A root of multiplicity k stands k times in
  // a row, or once with distinct.
  std::vector<PrintedRoot> roots;
  // Parallel to roots: the roots counted with multiplicity in the root's
  // disk, which meets no other disk: its multiplicity.
  std::vector<int> clusters;
  std::vector<int> multiplicities;  // parallel to roots, with distinct
};

// The roots of p, of order at least 1, to digits (1 and up) correct
// significant digits. The roots at zero are exact; the others are the
// roots of the square-free factors of p over the integers, each factor's
// refined from its double answer, found by the engine of the options on its
// coefficients, until the disks of all of them meet none other. With
// distinct, each distinct root is listed once, with its multiplicity.
DigitsSolution solveToDigits(const ExactPolynomial& p, int digits,
                             const Options& options, bool distinct);

// The same for complex coefficients: the square-free factors over Q(i),
// the double answers by the Aberth-Ehrlich engine for complex coefficients
// (a factor with real coefficients as above).
DigitsSolution solveToDigits(const GaussianRationalPolynomial& p, int digits,
                             const Options& options, bool distinct);

}  // namespace polyroots
