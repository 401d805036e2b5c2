// The argument mode: the coefficients from the command line's words, solved
// and written in the chosen format.
#include "app/argument_mode.h"

#include <optional>
#include <string_view>
#include <utility>

#include "app/count_output.h"
#include "app/picture_module_loader.h"
#include "app/picture_signals.h"
#include "app/polynomial_line.h"
#include "polyroots/picture.h"

namespace polyroots {

namespace {

// A failed solve leaves no text record, while JSON and CSV write theirs whatever the status.
void writeCount(const NumberedSolution& result, Format format,
                std::ostream& out) {
  switch (format) {
    case Format::text:
      if (result.solution.status == Status::solved) {
        out << textCountRecord(result);
      }
      break;
    case Format::json:
      out << jsonCountRecord(result);
      break;
    case Format::csv:
      out << csvCountHeader(false) << csvCountRows(result);
      break;
    case Format::none:
      break;
  }
}

}  // namespace

// Returns 0 when the polynomial is solved and the picture, if asked for, is drawn, otherwise 1.
// Records go to out, warnings and failures to errors. For an expression the words are views into
// coefficients, which must outlive them.
int runArgumentMode(const std::vector<std::string>& coefficients, Format format,
                    const Options& options, const WordRules& rules,
                    const std::string& plotFile, std::ostream& out,
                    std::ostream& errors) {
  // An expression is the arguments as given, joined by spaces.
  const std::vector<std::string_view> words =
      rules.expression ? std::vector<std::string_view>(coefficients.begin(),
                                                       coefficients.end())
                       : argumentWords(coefficients);
  // Only a warning: the solve goes on and the return value is not affected.
  if (const auto lossy = firstLossyWord(words, rules)) {
    errors << lossyWordWarning(*lossy);
  }
  // The picture shows the disks; the records only what the options ask.
  Options solveOptions = options;
  solveOptions.bounds = options.bounds || !plotFile.empty();
  // A lone word that is no number is named as such; taken exactly as
  // written, the exact solve reads it.
  std::optional<Solution> loneWord;
  // Tried only for plain words under the default rules; where it yields nothing, the words are
  // solved as usual below.
  if (!rules.exact && rules.digits == 0 && !rules.expression) {
    loneWord = rejectedLoneWord(words);
  }
  // A rejected lone word fills the solution only; the other members keep their defaults, and the
  // failure then takes the same path to the output as one from the solve.
  WordsSolution answer = loneWord
                             ? WordsSolution{*std::move(loneWord)}
                             : solveWordsByRules(words, solveOptions, rules);
  NumberedSolution result{.line = 1,
                          .solution = std::move(answer.solution),
                          .key = {},
                          .multiplicities = std::move(answer.multiplicities),
                          .digits = std::move(answer.digits),
                          .counted = answer.counted,
                          .real = std::move(answer.real)};
  const bool solved = result.solution.status == Status::solved;
  std::string pictureError;
  // Must run before the radii are cleared below, since the picture draws its disks from them.
  if (solved && !plotFile.empty()) {
    pictureError =
        drawRootPicture(result.solution, plotFile, removedOnSignal());
  }
  // Undoes the bounds switched on for the picture alone, so that asking for a picture does not
  // change the records.
  if (!options.bounds) {
    result.solution.radii.clear();
    result.solution.clusters.clear();
  }
  if (rules.count) {
    writeCount(result, format, out);
  } else {
    // As with the counts, text is written for a solved polynomial only, JSON and CSV for a failed
    // one as well.
    switch (format) {
      case Format::text:
        if (solved) out << textRecord(result);
        break;
      case Format::json:
        out << jsonRecord(result);
        break;
      case Format::csv:
        out << csvHeader(options.bounds, false, rules.multiplicity,
                         rules.classify)
            << csvRows(result, options.bounds, rules.multiplicity,
                       rules.classify);
        break;
      case Format::none:
        break;
    }
  }
  // A picture that fails after a good solve still ends in 1, though the record has been written by
  // then.
  if (solved && pictureError.empty()) return 0;
  // Flushed first so that the record comes before the message where both streams end up in the
  // same place.
  out.flush();
  errors << "Error! " << (solved ? pictureError : result.solution.message)
         << '\n';
  return 1;
}

}  // namespace polyroots
