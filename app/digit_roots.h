// Polynomials given as text solved to a chosen number of correct digits:
// the coefficient words taken exactly, each root as decimal text.
#pragma once

#include <string_view>
#include <vector>

#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// True where this program was built with the exact component, which
// --digits needs.
bool digitsAvailable();

// Solves the polynomial whose coefficients, highest order first, are the
// words, each taken exactly as written, to digits correct significant
// digits: the solution's status, engine, roots (their nearest doubles),
// radii and clusters, and the roots' texts in texts. A word that is not an
// exact number, and the order and highest coefficient, give
// Status::invalidInput with the message, as solveWords does.
Solution solveWordsToDigits(const std::vector<std::string_view>& words,
                            const Options& options, int digits,
                            DigitTexts& texts);

}  // namespace polyroots
