// The argument mode: one polynomial whose coefficients are the words of the
// command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/coefficient_words.h"
#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// Solves the coefficients (highest order first) and writes the roots to out
// in the format. A polynomial that cannot be solved is reported on errors as
// the dialogue's "Error! ..." line, and in JSON and CSV also as a record on
// out. With a plotFile, the solved roots are also drawn into that file with
// their disks, whether the options ask for bounds or not; a picture that
// cannot be written is reported on errors. Returns 0 when solved (and
// drawn), 1 otherwise. The rules say how the words are taken (with
// expression, the arguments joined by spaces as one expression); where they
// are taken as doubles, the first word that holds more than a double can is
// named in a warning on errors.
int runArgumentMode(const std::vector<std::string>& coefficients, Format format,
                    const Options& options, const WordRules& rules,
                    const std::string& plotFile, std::ostream& out,
                    std::ostream& errors);

}  // namespace polyroots
