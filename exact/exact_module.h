// The entries of the exact component's loadable module, through which the
// console solves exactly and counts roots in a region. The console loads the
// module only when an option asks for the exact component, so that every other
// run neither maps FLINT and Arb (some 15 MB, which a run under a small limit
// on the address space cannot spare) nor binds their symbols at start-up. Only
// standard and polyroots types cross, and the module is built with the program.
#pragma once

#include <span>
#include <string>

#include "api/expression_parser.h"
#include "polyroots/exact.h"

namespace polyroots {

// What to solve: the words as written, or the coefficients given as
// doubles, each taken exactly; or, where not empty, the tree of a parsed
// real expression, expanded exactly.
struct ExactRequest {
  bool fromWords = false;
  std::span<const std::string> words;
  std::span<const double> coefficients;
  ExactOptions options;
  std::span<const ExpressionNode> expression = {};
};

// Solves the request into solution, as solveExact does.
using ExactEntry = void (*)(const ExactRequest& request,
                            ExactSolution& solution);

// The name under which the module exports its entry.
inline constexpr const char* kExactEntryName = "polyroots_exact_solve";

// What to count: the words, doubles or expression as for a solve, and the
// region.
struct CountRequest {
  bool fromWords = false;
  std::span<const std::string> words;
  std::span<const double> coefficients;
  Region region = Region::left;
  std::span<const ExpressionNode> expression = {};
};

// Counts the roots of the request in its region into count, as countRoots
// does.
using CountEntry = void (*)(const CountRequest& request, RootCount& count);

inline constexpr const char* kCountEntryName = "polyroots_exact_count";

}  // namespace polyroots
