// Polynomials given as text outside the dialogue: the coefficients of the
// argument mode, and one line of a batch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {

// Solves the polynomial whose coefficients, highest order first, are the
// words, each read as the dialogue reads a coefficient. The count of words
// gives the order. A single word (order 0), and then the first word that is
// not a number or out of the double range, give Status::invalidInput
// with the reason and the dialogue's message for it; a word's message names
// the word, as in: Invalid input: not a number: "abc".
Solution solveWords(const std::vector<std::string_view>& words,
                    const Options& options);

// Solves the polynomial of the argument mode's words. A word that holds a
// space, tab or comma is split as a batch line is, so "1 -3 2" and "1,-3,2"
// are three coefficients, as are the words 1, -3 and 2; one that holds
// nothing else stays a word. Then as solveWords, except that a lone word is
// first read as a coefficient: one that is not a number, or out of the
// double range, is reported so, naming it (the word "-" with a hint that
// standard input needs --batch), and only a number as the wrong order.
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
