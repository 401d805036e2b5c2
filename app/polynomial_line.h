// Polynomials given as text outside the dialogue: the coefficients of the
// argument mode, and one line of a batch.
#pragma once

#include <complex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/quoted_word.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// Solves the polynomial whose coefficients, highest order first, are the
// words, each read as the dialogue reads a coefficient, or as a complex
// number (parseCoefficient); with any complex word, by the complex solve. The
// count of words gives the order. A single word (order 0), and then the first
// word that is not a number or out of the double range, give
// Status::invalidInput with the reason and the dialogue's message for it; a
// word's message names the word, as in: Invalid input: not a number: "abc".
Solution solveWords(const std::vector<std::string_view>& words,
                    const Options& options);

// The words joined by single spaces: the text of an expression that the
// shell split into several.
std::string joined(const std::vector<std::string_view>& words);

// A keyed batch line of an expression: its first field, up to a space, tab
// or comma, as the key, and the rest after the blanks and the comma that end
// it as the expression.
struct KeyedExpression {
  std::string key;
  std::string_view expression;
};
KeyedExpression splitKeyedExpression(std::string_view line);

// The parsing of the words that solveWords does: the coefficients, or the
// rejection of the first word that is not a number or out of the double
// range, whose message names it. Fewer than two words are no polynomial
// and give zeros, which the solve rejects by their order. Where a word is
// complex (parseCoefficient), complexCoefficients holds them all instead.
struct ParsedWords {
  std::vector<double> coefficients;
  std::optional<Solution> rejected;
  std::vector<std::complex<double>> complexCoefficients = {};
};
ParsedWords parseWords(const std::vector<std::string_view>& words);

// The words of the argument mode's arguments: an argument that holds a
// space, tab or comma is split as a batch line is, so "1 -3 2" and "1,-3,2"
// are three coefficients, as are the words 1, -3 and 2; one that holds
// nothing else stays a word.
std::vector<std::string_view> argumentWords(
    const std::vector<std::string>& arguments);

// The rejection of a lone word that is not a number or out of the double
// range, naming it (the word "-" with a hint that standard input needs
// --batch); nothing for any other words.
std::optional<Solution> rejectedLoneWord(
    const std::vector<std::string_view>& words);

// Solves the polynomial of the argument mode's words (argumentWords) as
// solveWords does, except that a lone word is first read as a coefficient:
// one that is not a number, or out of the double range, is reported so, as
// rejectedLoneWord says, and only a number as the wrong order.
Solution solveArguments(const std::vector<std::string>& arguments,
                        const Options& options);

// The words of a batch line: coefficients separated by spaces, tabs or a
// comma (with any spaces around it). An empty field, as in "1,,2" or a comma
// at either end, is kept as an empty word, which is not a number.
std::vector<std::string_view> splitBatchLine(std::string_view line);

// The first word of a keyed batch line, its key, taken off the words: ""
// when there are none.
std::string takeKey(std::vector<std::string_view>& words);

// The key of a keyed batch line of which only the beginning is at hand (one
// too long to solve): its first word where a space, tab or comma ends it
// within the beginning, otherwise "", as the word may go on beyond it.
std::string_view keyOfLineStart(std::string_view start);

}  // namespace polyroots
