// The argument mode: the coefficients from the command line's words, solved
// and written in the chosen format.
#include "app/argument_mode.h"

#include "app/polynomial_line.h"
#include "polyroots/picture.h"

namespace polyroots {

int runArgumentMode(const std::vector<std::string>& coefficients, Format format,
                    const Options& options, const std::string& plotFile,
                    std::ostream& out, std::ostream& errors) {
  // The picture shows the disks; the records only what the options ask.
  Options solveOptions = options;
  solveOptions.bounds = options.bounds || !plotFile.empty();
  NumberedSolution result{
      .line = 1,
      .solution = solveArguments(coefficients, solveOptions),
      .key = {}};
  const bool solved = result.solution.status == Status::solved;
  std::string pictureError;
  if (solved && !plotFile.empty()) {
    pictureError = writeRootPicture(result.solution, plotFile);
  }
  if (!options.bounds) {
    result.solution.radii.clear();
    result.solution.clusters.clear();
  }
  switch (format) {
    case Format::text:
      if (solved) out << textRoots(result.solution);
      break;
    case Format::json:
      out << jsonRecord(result);
      break;
    case Format::csv:
      out << csvHeader(options.bounds, false)
          << csvRows(result, options.bounds);
      break;
    case Format::none:
      break;
  }
  if (solved && pictureError.empty()) return 0;
  out.flush();
  errors << "Error! " << (solved ? pictureError : result.solution.message)
         << '\n';
  return 1;
}

}  // namespace polyroots
