// The console dialogue: asks for the order and the coefficients, solves the
// polynomial and lists its roots.
#pragma once

#include <istream>
#include <ostream>

namespace polyroots {

// Runs one whole dialogue, reading answers from in and writing prompts,
// messages and roots to out (flushed before every read). Returns the process
// exit status: 1 after an invalid answer, at the end of input, or when the
// person ends the run from the recovery prompts; 0 otherwise, including the
// rejected zero coefficients.
int runDialogue(std::istream& in, std::ostream& out);

}  // namespace polyroots
