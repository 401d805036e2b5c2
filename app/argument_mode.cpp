#include "argument_mode.h"

#include <string_view>

#include "polynomial_line.h"

namespace polyroots {

int runArgumentMode(const std::vector<std::string>& coefficients, Format format,
                    const Options& options, std::ostream& out,
                    std::ostream& errors) {
  const std::vector<std::string_view> words(coefficients.begin(),
                                            coefficients.end());
  const NumberedSolution result{
      .line = 1, .solution = solveWords(words, options), .key = {}};
  const bool solved = result.solution.status == Status::solved;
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
  }
  if (solved) return 0;
  out.flush();
  errors << "Error! " << result.solution.message << '\n';
  return 1;
}

}  // namespace polyroots
