// The words of a polynomial solved exactly to digits, or, without the exact
// component, a message saying so.
#include "app/digit_roots.h"

#include <string>

#ifdef POLYROOTS_HAS_EXACT
#include "polyroots/exact.h"
#endif

namespace polyroots {

#ifdef POLYROOTS_HAS_EXACT

// Passes coefficient words to solveExact and splits what it finds into a Solution and the roots'
// digit texts. POLYROOTS_HAS_EXACT selects one of two pairs of functions with the same signatures,
// so callers compile either way and can ask digitsAvailable first.
bool digitsAvailable() { return true; }

Solution solveWordsToDigits(const std::vector<std::string_view>& words,
                            const Options& options, int digits,
                            DigitTexts& texts) {
  const std::vector<std::string> coefficients(words.begin(), words.end());
  ExactOptions exactOptions;
  exactOptions.options = options;
  exactOptions.digits = digits;
  ExactSolution found = solveExact(coefficients, exactOptions);
  Solution solution;
  solution.status = found.status;
  solution.reason = found.reason;
  solution.message = std::move(found.message);
  solution.engine = found.engine;
  // A failed solve still carries its reason, message and engine, but leaves texts untouched.
  if (found.status != Status::solved) return solution;
  solution.roots = std::move(found.roots);
  // Counted from solution.roots, because found.roots has just been moved from.
  solution.found = static_cast<int>(solution.roots.size());
  solution.beyondRange = std::move(found.beyondRange);
  solution.radii = std::move(found.radii);
  solution.clusters = std::move(found.clusters);
  texts.real = std::move(found.realParts);
  texts.imag = std::move(found.imagParts);
  texts.radius = std::move(found.radiusTexts);
  return solution;
}

#else

bool digitsAvailable() { return false; }

Solution solveWordsToDigits(const std::vector<std::string_view>&,
                            const Options&, int, DigitTexts&) {
  // Only the message is set: the status keeps the default of Solution, and texts is not written.
  Solution solution;
  solution.message =
      "this polyroots was built without the exact component (FLINT and "
      "Arb), which --digits needs";
  return solution;
}

#endif

}  // namespace polyroots
