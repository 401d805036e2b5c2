// The formats in which solutions leave the program: the dialogue's root
// lines (text), JSON Lines, and CSV.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "polyroots/exact.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// The records a solution leaves as; none writes none, for a run that only
// draws.
enum class Format { text, json, csv, none };

// The roots of a solution solved to a number of digits, as decimal text,
// parallel to its roots: each part as "-1.2340e-05", the radius of the
// disk around the printed root as "2.51e-102". Empty otherwise.
struct DigitTexts {
  std::vector<std::string> real;
  std::vector<std::string> imag;
  std::vector<std::string> radius;
};

// With --count: the region and how many roots lie in it and on its
// boundary, with multiplicity.
struct CountedRoots {
  Region region = Region::left;
  long count = 0;
  long boundary = 0;
};

// One solved (or rejected) polynomial and the input line it came from; from
// a keyed batch also its key, which each of its records carries in place of
// the line number, so that the records of a batch split into pieces are
// those of one run.
struct NumberedSolution {
  long long line = 0;
  Solution solution;
  std::optional<std::string> key;
  // With --multiplicity: parallel to the roots, each distinct root's
  // multiplicity; empty otherwise.
  std::vector<int> multiplicities = {};
  DigitTexts digits = {};                    // with --digits
  std::optional<CountedRoots> counted = {};  // with --count, when solved
  // With --classify or --real: parallel to the roots, whether each is real.
  std::vector<bool> real = {};
};

// The dialogue's line for root j of a solution, without its line end: real
// part, a space, the imaginary part and I, each part as
// +2.000000000000000e+00. When the solution has radii, a space, the radius
// to 3 significant digits (inf where none is proven), a space and the size
// of the root's group follow. The printed radius is rounded up and covers
// the distance from the printed centre to the stored root, so the printed
// disk holds the stored root's disk. For a root beyond the range of a
// double, a space and "beyond double range" end the line. A multiplicity
// above 0 stands after the imaginary part as " x3".
std::string rootLine(const Solution& solution, std::size_t j,
                     int multiplicity = 0);
// The same for a solution to digits: each part as its text with a sign
// always (+2.0000e+00), the radius as its text.
std::string digitRootLine(const Solution& solution, const DigitTexts& digits,
                          std::size_t j, int multiplicity = 0);

// The root lines of every root of a solution, roots at zero included, each
// with its line end.
std::string textRoots(const Solution& solution);

// The text record of a batch line: its root lines, each after the key and a
// space when keyed; or, when not solved, "Error! Line 7: " (keyed
// "Error! Key p7: ") with the message and a line end.
std::string textRecord(const NumberedSolution& result);

// One JSON object and a line end: {"line":3,"status":"solved","engine":
// "bairstow","roots":[[3,0],[2,0],[1,0]]} with every number in its shortest
// round-trip form, or "status":"error" with the "message". A solution with
// radii adds the arrays "radii" (null where none is proven) and "clusters";
// one with a root beyond the range of a double the array "beyond_range" of
// true and false, parallel to "roots", in which an infinite part is null.
// Keyed, "key" stands in place of "line"; bytes of the key that are not
// UTF-8 become U+FFFD. With multiplicities, the array "multiplicities"
// follows "roots", and with real flags the array "real" of true and false
// follows them.
std::string jsonRecord(const NumberedSolution& result);

// The CSV header row, and the rows of one solution: one per root, or one
// with the message when it was not solved. Each ends with a line end. The
// engine stands after the status; with bounds the columns radius and
// cluster stand after imag; keyed, the column key stands in place of line.
// The message of a root beyond the range of a double is "beyond double
// range". With multiplicity the column multiplicity stands after imag,
// before radius, and with real flags the column real_root (true or false)
// after that.
std::string csvHeader(bool bounds, bool keyed, bool multiplicity = false,
                      bool realFlags = false);
std::string csvRows(const NumberedSolution& result, bool bounds,
                    bool multiplicity = false, bool realFlags = false);

}  // namespace polyroots
