// The table of the exact component's loadable module, through which the
// console solves exactly and counts roots in a region. The console loads the
// module only when an option
// asks for the exact component, so that every other run neither maps FLINT
// and Arb (some 15 MB, which a run under a small limit on the address space
// cannot spare) nor binds their symbols at start-up. Only standard and
// polyroots types cross, and the module is built with the program.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "polyroots/exact.h"
#include "polyroots/version.h"

namespace polyroots {

// What to solve: the words as written, or the coefficients given as
// doubles (complex ones where complexCoefficients is not empty), each taken
// exactly; or, where set, the text of an expression,
// expanded exactly.
struct ExactRequest {
  bool fromWords = false;
  std::span<const std::string> words;
  std::span<const double> coefficients;
  ExactOptions options;
  std::optional<std::string_view> expression = {};
  std::span<const std::complex<double>> complexCoefficients = {};
};

// Solves the request into solution, as solveExact does.
using ExactEntry = void (*)(const ExactRequest& request,
                            ExactSolution& solution);

// What to count: the words, doubles or expression as for a solve, and the
// region.
struct CountRequest {
  bool fromWords = false;
  std::span<const std::string> words;
  std::span<const double> coefficients;
  Region region = Region::left;
  std::optional<std::string_view> expression = {};
};

// Counts the roots of the request in its region into count, as countRoots
// does.
using CountEntry = void (*)(const CountRequest& request, RootCount& count);

// What the module exports. The records that cross are laid out by the
// build that made them, so the console takes the solve only from a module
// of its own version whose records have the sizes of its own: a module left
// from another build is refused, never called. The version comes first in
// every layout of the table.
struct ExactModuleTable {
  const char* version;
  std::size_t requestSize;
  std::size_t solutionSize;
  std::size_t countRequestSize;
  std::size_t countSize;
  ExactEntry solve;
  CountEntry count;
};

// This build's stamp, which the module's table must carry.
inline constexpr ExactModuleTable kExactModuleStamp{
    .version = POLYROOTS_VERSION_STRING,
    .requestSize = sizeof(ExactRequest),
    .solutionSize = sizeof(ExactSolution),
    .countRequestSize = sizeof(CountRequest),
    .countSize = sizeof(RootCount),
    .solve = nullptr,
    .count = nullptr};

// The name under which the module exports its table (extern "C").
inline constexpr const char* kExactModuleTableName = "polyroots_exact_module";

}  // namespace polyroots
