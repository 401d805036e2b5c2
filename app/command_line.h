// The command line: which mode runs, and with what settings.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/coefficient_words.h"
#include "app/root_output.h"
#include "polyroots/picture.h"
#include "polyroots/polyroots.h"

namespace polyroots {

enum class Mode { dialogue, arguments, batch };

// The root density of a batch, drawn into a PNG file.
struct DensitySettings {
  std::string file;  // empty: none
  // The part of the plane shown; none for the smallest window holding nearly
  // all roots of the batch's first polynomials.
  std::optional<Window> window;
  int width = 1024;
  std::optional<int> height;  // none: the height that gives square pixels
};

struct CommandLine {
  Mode mode = Mode::dialogue;
  std::vector<std::string> coefficients;  // the argument mode's
  std::string batchFile;                  // empty or "-": standard input
  Format format = Format::text;
  unsigned jobs = 1;
  bool keyed = false;    // --key: each batch line starts with its key
  std::string plotFile;  // the argument mode's picture of the roots, or empty
  DensitySettings density;
  // The solve's settings: restarts, bounds and polish. In the dialogue the
  // restarts are 0 and the polish is off unless given.
  Options options;
  // How the argument and batch modes take the coefficient words.
  WordRules rules;
};

// What parsing decided: run with the command line, or end at once with the
// status (after --help, --version or a usage error, already reported).
struct ParsedCommandLine {
  std::optional<CommandLine> commandLine;
  int status = 0;
};

// Parses the arguments. --help and --version write to out; a usage error
// writes one line to standard error and gives status 2, and an exact
// component that the options need but that cannot be loaded one line and
// status 1.
ParsedCommandLine parseCommandLine(int argc, const char* const* argv,
                                   std::ostream& out);

}  // namespace polyroots
