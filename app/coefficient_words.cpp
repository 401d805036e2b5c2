// The coefficient words taken as doubles or through the exact component.
#include "app/coefficient_words.h"

#include <algorithm>
#include <utility>

#include "app/exact_module_loader.h"
#include "app/input_parsing.h"
#include "app/polynomial_line.h"

namespace polyroots {

// Routes a polynomial's words, or its expression, to the plain double solver or to the exact
// component, and brings either outcome into one WordsSolution. solveWordsByRules chooses the path
// from the rules; requests for the exact component then pass through solvedByModule or
// countedByModule, which report a module that did not load as an ordinary unsolved result. Complex
// coefficients are refused wherever real roots are to be counted or classified. Apart from that
// path, firstLossyWord looks for a word that rounding to a double would change, and
// lossyWordWarning words the message about it.
bool hasExactComponent() {
#ifdef POLYROOTS_HAS_EXACT
  return true;
#else
  return false;
#endif
}

namespace {

// Moves the vectors and texts out of the exact result, so callers hand over one they no longer
// need.
WordsSolution fromExact(ExactSolution exact) {
  WordsSolution result;
  Solution& solution = result.solution;
  solution.status = exact.status;
  solution.reason = exact.reason;
  solution.message = std::move(exact.message);
  solution.engine = exact.engine;
  solution.roots = std::move(exact.roots);
  // Counted from the roots just moved in, so this has to follow that move; entries of beyondRange
  // are not included.
  solution.found = static_cast<int>(solution.roots.size());
  solution.beyondRange = std::move(exact.beyondRange);
  solution.radii = std::move(exact.radii);
  solution.clusters = std::move(exact.clusters);
  result.multiplicities = std::move(exact.multiplicities);
  result.digits.real = std::move(exact.realParts);
  result.digits.imag = std::move(exact.imagParts);
  result.digits.radius = std::move(exact.radiusTexts);
  result.real = std::move(exact.real);
  return result;
}

WordsSolution solvedByModule(const ExactRequest& request) {
  ExactSolution solution;
  const ExactModule& module = exactModule();
  // Without an entry point only the message is filled in, and the status keeps its default; the
  // loader's error then reaches the user like any other failed solve.
  if (module.entry == nullptr) {
    solution.message = module.error;
  } else {
    module.entry(request, solution);
  }
  return fromExact(std::move(solution));
}

WordsSolution countedByModule(const CountRequest& request) {
  RootCount count;
  const ExactModule& module = exactModule();
  if (module.count == nullptr) {
    count.message = module.error;
  } else {
    module.count(request, count);
  }
  WordsSolution result;
  result.solution.status = count.status;
  result.solution.reason = count.reason;
  result.solution.message = std::move(count.message);
  // The count is set only on success, so an empty counted goes with a status and message that say
  // why.
  if (count.status == Status::solved) {
    result.counted = CountedRoots{.region = request.region,
                                  .count = count.count,
                                  .boundary = count.boundary};
  }
  return result;
}

// Complex coefficients, of the words or of an expression's expansion,
// refused by --count, --classify or --real, which tell real roots and count
// roots by the conjugate pairs of real coefficients.
Solution complexRefused(const WordRules& rules) {
  // When several of these options are set, the first in this order is named: --count with
  // --classify gives a message about --count. The last branch assumes --real, so call this only
  // when one of the three is set.
  const char* option = rules.count      ? "--count"
                       : rules.classify ? "--classify"
                                        : "--real";
  Solution rejected;  // Status::invalidInput
  rejected.reason = Reason::notReal;
  rejected.message = std::string("Complex coefficients take no ") + option +
                     ": the exact component counts and classifies the "
                     "roots of real ones only.";
  return rejected;
}

// Whether the rules count or classify roots, which complex coefficients
// cannot have.
bool classifies(const WordRules& rules) {
  return rules.count || rules.classify || rules.real;
}

// Whether a word is complex to parseCoefficient: one that ends in the
// imaginary unit, as no real word does.
bool anyComplexWord(const std::vector<std::string_view>& words) {
  return std::any_of(words.begin(), words.end(), [](std::string_view word) {
    // The empty check comes first because back() on an empty view is undefined. "2i" and "1+3j"
    // count as complex, "2" does not.
    return !word.empty() && (word.back() == 'i' || word.back() == 'j');
  });
}

// Whether the rules ask for the exact component.
bool needsExactComponent(const WordRules& rules) {
  return rules.exact || rules.multiplicity || rules.digits > 0 ||
         rules.classify || rules.real || rules.count;
}

ExactOptions exactOptionsOf(const Options& options, const WordRules& rules) {
  return {.options = options,
          .multiplicity = rules.multiplicity,
          .digits = rules.digits,
          .classify = rules.classify,
          .realOnly = rules.real};
}

// The expression expanded exactly, over Q(i) where it has the imaginary
// unit, and solved or counted by the exact component, which refuses complex
// coefficients to a count or a classification without naming the option
// that asked for it.
WordsSolution exactExpression(std::string_view text, const Options& options,
                              const WordRules& rules) {
  // The text goes in the request's expression field with words and coefficients left empty. A
  // count takes no solving options, so they are passed on only when solving.
  WordsSolution result =
      rules.count ? countedByModule({.fromWords = false,
                                     .words = {},
                                     .coefficients = {},
                                     .region = *rules.count,
                                     .expression = text})
                  : solvedByModule({.fromWords = false,
                                    .words = {},
                                    .coefficients = {},
                                    .options = exactOptionsOf(options, rules),
                                    .expression = text});
  // Replaces the whole solution, as only the rules here know which option the message should name.
  if (result.solution.reason == Reason::notReal) {
    result.solution = complexRefused(rules);
  }
  return result;
}

// Needs rules.count to be set, since the region is read from it unchecked. With exact the words go
// over as written; otherwise they are parsed to doubles first, and a word that does not parse ends
// the count with its own message.
WordsSolution countByRules(const std::vector<std::string_view>& words,
                           const WordRules& rules) {
  if (rules.exact) {
    if (anyComplexWord(words)) return {complexRefused(rules)};
    const std::vector<std::string> written(words.begin(), words.end());
    return countedByModule({.fromWords = true,
                            .words = written,
                            .coefficients = {},
                            .region = *rules.count});
  }
  ParsedWords parsed = parseWords(words);
  if (parsed.rejected) return {*std::move(parsed.rejected)};
  if (!parsed.complexCoefficients.empty()) return {complexRefused(rules)};
  return countedByModule({.fromWords = false,
                          .words = {},
                          .coefficients = parsed.coefficients,
                          .region = *rules.count});
}

}  // namespace

WordsSolution solveWordsByRules(const std::vector<std::string_view>& words,
                                const Options& options,
                                const WordRules& rules) {
  // Expressions are handled before anything looks at single words, because a word split off at a
  // space may be only a piece of one.
  if (rules.expression) {
    if (!needsExactComponent(rules)) {
      return {solveExpression(joined(words), options)};
    }
    return exactExpression(joined(words), options, rules);
  }
  if (rules.count) return countByRules(words, rules);
  if (!needsExactComponent(rules)) return {solveWords(words, options)};
  const ExactOptions exactOptions = exactOptionsOf(options, rules);
  // Asking for digits takes the words as written even without exact. firstLossyWord tests the same
  // condition to stay silent, so the two must change together.
  if (rules.exact || rules.digits > 0) {
    if (classifies(rules) && anyComplexWord(words)) {
      return {complexRefused(rules)};
    }
    const std::vector<std::string> written(words.begin(), words.end());
    return solvedByModule({.fromWords = true,
                           .words = written,
                           .coefficients = {},
                           .options = exactOptions});
  }
  // Only multiplicity, classify or real without exact or digits gets this far, and the exact
  // component then works on the rounded doubles.
  ParsedWords parsed = parseWords(words);
  if (parsed.rejected) return {*std::move(parsed.rejected)};
  if (!parsed.complexCoefficients.empty()) {
    // Multiplicity alone still accepts complex coefficients, which travel in their own field while
    // the real ones stay empty.
    if (classifies(rules)) return {complexRefused(rules)};
    return solvedByModule({.fromWords = false,
                           .words = {},
                           .coefficients = {},
                           .options = exactOptions,
                           .expression = {},
                           .complexCoefficients = parsed.complexCoefficients});
  }
  return solvedByModule({.fromWords = false,
                         .words = {},
                         .coefficients = parsed.coefficients,
                         .options = exactOptions});
}

namespace {

// Whether a word may hold more than a double can, cheaply: a decimal of at
// most 15 digits and no exponent lies within 10^-15 and 10^15 or is 0, and
// is meant as its nearest double.
bool mayHoldMore(std::string_view word) {
  // Leading and trailing zeros count too, so "0.1" has 2 digits and passes, while
  // "0.1234567890123456" has 17 and goes on to the full test. A needless true costs only time.
  std::size_t digits = 0;
  for (const char c : word) {
    if (c == 'e' || c == 'E') return true;
    digits += c >= '0' && c <= '9';
  }
  return digits > 15;
}

}  // namespace

// The view returned points into the caller's text, so it must be copied to outlive that text, as
// the batch does.
std::optional<std::string_view> firstLossyWord(
    const std::vector<std::string_view>& words, const WordRules& rules) {
  if (rules.exact || rules.digits > 0) return std::nullopt;
  for (const std::string_view word : words) {
    if (!mayHoldMore(word)) continue;
    const std::string text(word);
    // A word that is not a decimal number is passed over here, leaving any complaint about it to
    // the solve. "1e5" gets past the cheap test for its exponent, but is not named, as a double
    // holds 100000 exactly.
    if (isDecimalNumber(text) && holdsMoreThanADouble(text)) return word;
  }
  return std::nullopt;
}

std::string lossyWordWarning(std::string_view word) {
  std::string line = "polyroots: " + quotedWord(word) +
                     " holds more than a double can; its nearest double is "
                     "solved";
  // Both endings close the line with a newline, so callers write the text as it is. The hint
  // offers --exact directly only where this build has the component.
  line += hasExactComponent() ? " (--exact takes every word as written)\n"
                              : " (a polyroots with the exact component takes "
                                "it as written with --exact)\n";
  return line;
}

}  // namespace polyroots
