// The argument mode: one polynomial whose coefficients are the words of the
// command line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "polyroots/polyroots.h"
#include "root_output.h"

namespace polyroots {

// Solves the coefficients (highest order first) and writes the roots to out
// in the format. A polynomial that cannot be solved is reported on errors as
// the dialogue's "Error! ..." line, and in JSON and CSV also as a record on
// out. Returns 0 when solved, 1 otherwise.
int runArgumentMode(const std::vector<std::string>& coefficients, Format format,
                    const Options& options, std::ostream& out,
                    std::ostream& errors);

}  // namespace polyroots
