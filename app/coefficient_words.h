// How the argument and batch modes take the coefficient words: as the
// doubles nearest to them, or with --exact exactly as written, and with
// --multiplicity each distinct root once with its multiplicity, both by the
// exact component; and the warning for a word that no double holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace polyroots {

struct WordRules {
  bool exact = false;         // --exact: every word exactly as written
  bool multiplicity = false;  // --multiplicity
  // --digits: 0 for the double answer, else every root to so many correct
  // significant digits, the words taken exactly as written.
  int digits = 0;
  // --classify: each root's real flag; --real: only the real roots.
  bool classify = false;
  bool real = false;
  // --count: the roots in this region counted, in place of a solve.
  std::optional<Region> count;
  // -e: the words, joined by spaces, write one polynomial in x, expanded in
  // doubles; with any rule above, exactly by the exact component.
  bool expression = false;
};

// Whether this program has the exact component that the rules other than
// the default need.
bool hasExactComponent();

// A solution and, with multiplicity, the multiplicity of each root; with
// digits, the roots and radii as decimal text.
struct WordsSolution {
  Solution solution;
  std::vector<int> multiplicities = {};
  DigitTexts digits = {};
  std::optional<CountedRoots> counted = {};  // with count, when solved
  std::vector<bool> real = {};  // with classify or real: each root's flag
};

// Solves the polynomial of the words, highest order first, as the rules
// ask: by default as solveWords does; with expression alone as
// solveExpression does with the words joined by spaces, and with expression
// and another rule by the exact component on the expression expanded
// exactly, over Q(i) where it has the imaginary unit; otherwise by the
// exact component, on the words as written (exact or digits) or on the
// doubles, real or complex, that solveWords reads from them, each taken
// exactly, with the radii proven on those exact coefficients. With count,
// the roots in the region are counted instead, by the exact component on
// the words as written (exact) or on their doubles. Count, classify and
// real refuse complex coefficients (a word with the imaginary unit, or an
// expression whose expansion has an imaginary part).
WordsSolution solveWordsByRules(const std::vector<std::string_view>& words,
                                const Options& options, const WordRules& rules);

// Where the rules take the words as doubles: the first word that holds
// more than a double can, as holdsMoreThanADouble tells.
std::optional<std::string_view> firstLossyWord(
    const std::vector<std::string_view>& words, const WordRules& rules);

// The one line, with its line end, that says so on standard error.
std::string lossyWordWarning(std::string_view word);

}  // namespace polyroots
