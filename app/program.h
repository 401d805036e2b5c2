// The whole run of the program: the command line picks the dialogue, the
// argument mode or the batch mode.
#pragma once

namespace polyroots {

// Runs the program with its arguments on the standard streams and returns
// its exit status.
int runProgram(int argc, const char* const* argv);

}  // namespace polyroots
