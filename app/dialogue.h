// The console dialogue: asks for the order and the coefficients, solves the
// polynomial and lists its roots.
#pragma once

#include <istream>
#include <ostream>

#include "polyroots/polyroots.h"

namespace polyroots {

// Runs one whole dialogue, reading answers from in and writing prompts,
// messages and roots to out (flushed before every read). Each answer is one
// whitespace-delimited word of at most 65,536 characters, read from in's
// stream buffer; a std::system_error thrown by that buffer is reported as a
// failed read. Returns the process exit status: 1 after an invalid or too long
// answer, at the end of input, after a failed read, or when the person ends the
// run from the recovery prompts; 0 otherwise, including the rejected zero
// coefficients. The person is asked at the first failed series of attempts.
int runDialogue(std::istream& in, std::ostream& out);

// The same with the solve's settings: their restarts run before the person
// is asked, and with bounds each root line also shows its radius and group.
// The recovery prompts are the dialogue's own, whatever settings says.
int runDialogue(std::istream& in, std::ostream& out, const Options& settings);

}  // namespace polyroots
