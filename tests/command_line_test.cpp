// Runs the built program with command-line arguments, as scripts do, and
// compares its whole standard output and standard error and its status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "program_runner.h"

namespace {

using polyroots::tests::ProgramRun;
using polyroots::tests::runProgram;

using Case = polyroots::tests::ProgramCase;

// One root's line in the text format: real part, a space, imaginary part and I, each part with its
// sign and 15 decimals. Both arguments must be string literals, as the line is joined from
// adjacent literals when compiled. Lines with --bounds carry a radius and a group size after the
// I, so those cases write their text out in full.
#define ROOT(re, im) re " " im "I\n"
// The roots of x^3 - 6x^2 + 11x - 6 in the order printed without --sort, largest first here; the
// comparison is of text, so another order fails. The text names neither line nor engine, so it
// serves the argument mode and a batch's first record alike.
#define ROOTS_123                                          \
  ROOT("+3.000000000000000e+00", "+0.000000000000000e+00") \
  ROOT("+2.000000000000000e+00", "+0.000000000000000e+00") \
  ROOT("+1.000000000000000e+00", "+0.000000000000000e+00")
#define JSON_123                                                         \
  "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":" \
  "[[3,0],[2,0],[1,0]]}\n"

// A batch with every kind of line: comments, blank lines, commas, tabs, a
// line ending in \r, and bad lines between good ones.
#define MIXED_BATCH          \
  "# x^3 - 6x^2 + 11x - 6\n" \
  "1 -6 11 -6\n"             \
  "\n"                       \
  "1,\t-3 , 2\r\n"           \
  "0 1\n"                    \
  "   # indented comment\n"  \
  "1 2 x\n"                  \
  "1 0 1"

// A keyed batch: keys of letters and of a quote, a bad line, a line with a
// key only.
#define KEYED_BATCH       \
  "# key, coefficients\n" \
  "p1 1 -6 11 -6\n"       \
  "\"q\" 0 1\n"           \
  "\n"                    \
  "p3, 1, x\n"            \
  "p4\t1 0 1\n"           \
  "lone\n"
// A text line under --key: the key and a space before what ROOT gives. The key is repeated on each
// root's line, so a record of three roots gives three lines that start with p1, and no blank line
// parts the records.
#define KEYED_ROOT(key, re, im) key " " re " " im "I\n"

// Each entry gives a name, the arguments in shell syntax, the standard input, the expected output,
// the expected errors and the exit status. Status 0 means all was solved, 1 that a polynomial, the
// input or a write failed, 2 that the options were wrong. With arguments, an error goes to
// standard error and, in JSON or CSV, to a record as well; a batch writes a bad line's error among
// its records, and to standard error only with --format none. Names must be unique and of letters
// and digits, as they become test names.
const Case kCases[] = {
    // Coefficients as arguments.
    {"ArgumentsPrintOnlyTheRoots", "1 -6 11 -6", "", ROOTS_123, "", 0},
    {"ArgumentsTakeEveryNumberForm", "2 -.5", "",
     ROOT("+2.500000000000000e-01", "+0.000000000000000e+00"), "", 0},
    {"ArgumentsComplexPair", "1 0 1", "",
     ROOT("-0.000000000000000e+00", "+1.000000000000000e+00")
         ROOT("-0.000000000000000e+00", "-1.000000000000000e+00"),
     "", 0},
    {"ArgumentsJson", "--format json 1 -6 11 -6", "", JSON_123, "", 0},
    {"ArgumentsCsv", "1 -6 11 -6 --format=csv", "",
     "line,status,engine,real,imag,message\n1,solved,bairstow,3,0,\n"
     "1,solved,bairstow,2,0,\n1,solved,bairstow,1,0,\n",
     "", 0},
    {"ArgumentsZeroHighestCoefficientIsAnError", "0 1 2", "", "",
     "Error! Highest coefficient cannot be 0.\n", 1},
    {"ArgumentsZeroConstantTermIsARootAtZero", "1 2 0", "",
     ROOT("-2.000000000000000e+00", "+0.000000000000000e+00")
         ROOT("+0.000000000000000e+00", "+0.000000000000000e+00"),
     "", 0},
    {"ArgumentsNotANumber", "1 two", "", "",
     "Error! Invalid input: not a number: \"two\".\n", 1},
    {"ArgumentsOutOfRange", "1 1e999", "", "",
     "Error! Number out of range: \"1e999\".\n", 1},
    // After the first coefficient a word is a coefficient whatever its sign,
    // and a bad one is "not a number" as without the sign; options still
    // count there.
    {"ArgumentsSignedInfinity", "1 -inf", "", "",
     "Error! Invalid input: not a number: \"-inf\".\n", 1},
    {"ArgumentsSignedNotANumber", "1 2 -nan", "", "",
     "Error! Invalid input: not a number: \"-nan\".\n", 1},
    {"ArgumentsSignedExponentOnly", "1 -E5", "", "",
     "Error! Invalid input: not a number: \"-E5\".\n", 1},
    {"ArgumentsTwoMinusSigns", "--format json 1 --2", "",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"--2\\\".\"}\n",
     "Error! Invalid input: not a number: \"--2\".\n", 1},
    {"ArgumentsOptionsAfterCoefficients", "1 -6 --format json 11 -6", "",
     JSON_123, "", 0},
    {"ArgumentsFractionWithoutLeadingZeroFirst", "-.5 1", "",
     ROOT("+2.000000000000000e+00", "+0.000000000000000e+00"), "", 0},
    {"ArgumentsUnknownLongOptionAfterCoefficients", "1 2 --bound", "", "",
     "polyroots: The following argument was not expected: --bound (see "
     "polyroots --help)\n",
     2},
    {"ArgumentsOptionWordAfterSeparator", "1 -- --bounds", "", "",
     "Error! Invalid input: not a number: \"--bounds\".\n", 1},
    {"ArgumentsOneCoefficientIsOrderZero", "5", "", "",
     "Error! Invalid order: n = 0\n", 1},
    // A word of several numbers is split as a batch line is, also among
    // other words; a lone word is a coefficient first, its order second.
    {"ArgumentsOneWordOfSpacedCoefficients", "'1 -3 2'", "",
     ROOT("+2.000000000000000e+00", "+0.000000000000000e+00")
         ROOT("+1.000000000000000e+00", "+0.000000000000000e+00"),
     "", 0},
    {"ArgumentsOneWordOfCommaSeparatedCoefficients", "--format json 1,-3,2", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[2,0],[1,0]]}\n",
     "", 0},
    {"ArgumentsSplitWordsAmongOthers", "'1\t-6 ' 11,-6", "", ROOTS_123, "", 0},
    {"ArgumentsSplitWordWithEmptyField", "'1,,2'", "", "",
     "Error! Invalid input: not a number: \"\".\n", 1},
    {"ArgumentsLoneWordNotANumber", "abc", "", "",
     "Error! Invalid input: not a number: \"abc\".\n", 1},
    {"ArgumentsLoneBlankWordNotANumber", "' '", "", "",
     "Error! Invalid input: not a number: \" \".\n", 1},
    {"ArgumentsLoneWordOutOfRange", "1e999", "", "",
     "Error! Number out of range: \"1e999\".\n", 1},
    {"ArgumentsLoneDashIsNoStandardInput", "--format json -", "",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"-\\\" (standard input needs --batch).\"}\n",
     "Error! Invalid input: not a number: \"-\" (standard input needs "
     "--batch).\n",
     1},
    {"ArgumentsDashAmongCoefficientsNotANumber", "1 -", "", "",
     "Error! Invalid input: not a number: \"-\".\n", 1},
    {"ArgumentsErrorAsJsonRecord", "--format json 0 1", "",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Highest coefficient "
     "cannot be 0.\"}\n",
     "Error! Highest coefficient cannot be 0.\n", 1},
    {"ArgumentsIgnoreStandardInput", "1 -2", "3 1 2 3 4",
     ROOT("+2.000000000000000e+00", "+0.000000000000000e+00"), "", 0},

    // Exact preparation: roots at zero, and coefficients brought into range.
    {"ArgumentsListRootsAtZero", "1 0 -1 0", "",
     ROOT("+1.000000000000000e+00", "+0.000000000000000e+00")
         ROOT("-1.000000000000000e+00", "+0.000000000000000e+00")
             ROOT("+0.000000000000000e+00", "+0.000000000000000e+00"),
     "", 0},
    {"BoundsRootsAtZeroAreOneGroup", "--bounds --format json 1 0 0", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[0,0],[0,0]],\"radii\":[0,0],\"clusters\":[2,2]}\n",
     "", 0},
    // Divided by the highest coefficient, the others underflow to zero.
    {"MonicFormUnderflows", "1e300 1e-300 1e-300", "",
     ROOT("-0.000000000000000e+00", "+1.000000000000000e-300")
         ROOT("-0.000000000000000e+00", "-1.000000000000000e-300"),
     "", 0},
    {"MonicFormUnderflowsFromASubnormal", "1e10 0 1e-320", "",
     ROOT("-0.000000000000000e+00", "+9.999944335758489e-166")
         ROOT("-0.000000000000000e+00", "-9.999944335758489e-166"),
     "", 0},
    {"MonicConstantUnderflows", "1e200 1 1e-200", "",
     ROOT("-5.000000000000000e-201", "+8.660254037844386e-201")
         ROOT("-5.000000000000000e-201", "-8.660254037844386e-201"),
     "", 0},
    // The root -1e-600 lies below the least double: 0 within a proven disk.
    {"RootBelowTheLeastDouble", "--bounds 1e300 1e-300", "",
     "-0.000000000000000e+00 +0.000000000000000e+00I 2.23e-323 1\n", "", 0},
    // One root near the largest double, two near +-2.2e-316, below the least
    // normal one: Bairstow's engine fails, the Aberth-Ehrlich one answers.
    {"RootsBelowTheLeastNormal", "1 -1e308 1e-308 5e-324", "",
     ROOT("-2.222758752181097e-316", "+0.000000000000000e+00")
         ROOT("+2.222758752181097e-316", "+0.000000000000000e+00")
             ROOT("+1.000000000000000e+308", "+0.000000000000000e+00"),
     "", 0},
    // The roots are about -1e400 and -1e-200.
    {"RootBeyondTheRangeText", "--bounds 1e-200 1e200 1", "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e-200 +0.000000000000000e+00I 6.64e-217 1\n",
     "", 0},
    {"RootBeyondTheRangeJson", "--bounds --format json 1e-200 1e200 1", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[null,0],[-1e-200,0]],\"radii\":[null,4.84096273955782e-217],"
     "\"clusters\":[1,1],\"beyond_range\":[true,false]}\n",
     "", 0},
    {"RootBeyondTheRangeCsv", "--format csv 1e-200 1e200 1", "",
     "line,status,engine,real,imag,message\n"
     "1,solved,bairstow,-inf,0,beyond double range\n"
     "1,solved,bairstow,-1e-200,0,\n",
     "", 0},
    // Beside a root beyond the range, one that the scaling for it took
    // below the least normal double, or to zero, keeps all its digits: the
    // roots are about -1e500 and -1e-200, -2e323 and -1e-300, -1e320 and
    // -1e-300.
    {"RootInRangeBesideOneBeyondToZeroAndBack", "--bounds 1e-300 1e200 1", "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e-200 +0.000000000000000e+00I 6.64e-217 1\n",
     "", 0},
    {"RootInRangeBesideOneBeyondFromTheLeastDouble", "--bounds 5e-324 1e300 1",
     "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e-300 +0.000000000000000e+00I 1.03e-316 1\n",
     "", 0},
    {"RootInRangeBesideOneBeyondFromTheSubnormals", "--bounds 1e-20 1e300 1",
     "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e-300 +0.000000000000000e+00I 1.03e-316 1\n",
     "", 0},
    // Roots -1e310, -1e300, -1 and -1e-300: the ring free of roots lies
    // between -1 and -1e300, and -1e300 comes back from the reversal.
    {"RootInRangeOutsideTheRingBesideOneBeyond",
     "--bounds 1e-310 1.0000000001 1e+300 1e+300 1.0", "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e+300 +0.000000000000000e+00I 2.01e+284 1\n"
     "-1.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 1\n"
     "-1.000000000000000e-300 +0.000000000000000e+00I 1.03e-316 1\n",
     "", 0},
    // Roots about -6.6e324, 6.1e235 and 6.1e-344, the last below the least
    // double: each in range gets a finite disk.
    {"RootsInRangeBesideOneBeyondAllGetDisks",
     "--bounds -- -6.936459792284236e-298 -4.586471508443637e+27 "
     "2.817940025966102e+263 -1.7086357326764235e-80",
     "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "+6.144026013850320e+235 +0.000000000000000e+00I 6.03e+219 1\n"
     "+0.000000000000000e+00 +0.000000000000000e+00I 1.24e-323 1\n",
     "", 0},
    // (2^-1074 x^2 - 2^1000)(x^3 - 27): roots +-2^1037 and the cube roots
    // of 27, coefficients no double scaling holds. The cube roots come from
    // the low part, and their disks are counted without the roots beyond.
    {"RootsBeyondTheRangeAndOfOrderOne",
     "--bounds 5e-324 0 -1.0715086071862673e301 -1.33e-322 0 "
     "2.8930732394029218e302",
     "",
     "+inf +0.000000000000000e+00I inf 2 beyond double range\n"
     "-inf +0.000000000000000e+00I inf 2 beyond double range\n"
     "+3.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 1\n"
     "-1.500000000000000e+00 +2.598076211353316e+00I 8.42e-17 1\n"
     "-1.500000000000000e+00 -2.598076211353316e+00I 8.42e-17 1\n",
     "", 0},
    // Sorted, each root keeps its radius, group and mark.
    {"SortRealPutsMinusInfinityFirst", "--sort real --bounds 1e-200 1e200 1",
     "",
     "-inf +0.000000000000000e+00I inf 1 beyond double range\n"
     "-1.000000000000000e-200 +0.000000000000000e+00I 6.64e-217 1\n",
     "", 0},
    {"SortMagnitudeInABatch",
     "--batch --sort magnitude --format csv --bounds --engine aberth",
     "1 0 0 0 -16\n1 2 1 0\n",
     "line,status,engine,real,imag,radius,cluster,message\n"
     "1,solved,aberth,0,-2,2.8211864419739815e-36,1,\n"
     "1,solved,aberth,2,0,2.8211864419739815e-36,1,\n"
     "1,solved,aberth,0,2,2.8211864419739815e-36,1,\n"
     "1,solved,aberth,-2,-0,2.8211864419739815e-36,1,\n"
     "2,solved,aberth,0,0,0,1,\n"
     "2,solved,aberth,-0.9999999989636587,0,3.122696684758936e-09,2,\n"
     "2,solved,aberth,-1.0000000010418075,0,3.111764318635452e-09,2,\n",
     "", 0},
    {"SortNotInTheDialogue", "--sort real", "", "",
     "polyroots: --sort applies to coefficients or --batch, not to the "
     "dialogue (see polyroots --help)\n",
     2},
    {"EngineAberth", "--engine aberth --format csv 1 -2", "",
     "line,status,engine,real,imag,message\n1,solved,aberth,2,0,\n", "", 0},

    // Batch.
    {"BatchText", "--batch", MIXED_BATCH,
     ROOTS_123 "\n" ROOT("+2.000000000000000e+00", "+0.000000000000000e+00")
         ROOT("+1.000000000000000e+00",
              "+0.000000000000000e+00") "\nError! Line 5: Highest coefficient "
                                        "cannot be 0.\n"
                                        "\nError! Line 7: Invalid input: not a "
                                        "number: \"x\".\n\n" ROOT(
                                            "-0.000000000000000e+00",
                                            "+1.000000000000000e+00")
                                            ROOT("-0.000000000000000e+00",
                                                 "-1.000000000000000e+00"),
     "", 1},
    {"BatchJson", "--batch - --format json", MIXED_BATCH,
     "{\"line\":2,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[3,0],[2,0],[1,0]]}\n"
     "{\"line\":4,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[2,0],[1,0]]}\n"
     "{\"line\":5,\"status\":\"error\",\"message\":\"Highest coefficient "
     "cannot be 0.\"}\n"
     "{\"line\":7,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"x\\\".\"}\n"
     "{\"line\":8,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[-0.0,1],[-0.0,-1]]}\n",
     "", 1},
    {"BatchCsv", "--format csv --batch", MIXED_BATCH,
     "line,status,engine,real,imag,message\n"
     "2,solved,bairstow,3,0,\n2,solved,bairstow,2,0,\n"
     "2,solved,bairstow,1,0,\n"
     "4,solved,bairstow,2,0,\n4,solved,bairstow,1,0,\n"
     "5,error,,,,\"Highest coefficient cannot be 0.\"\n"
     "7,error,,,,\"Invalid input: not a number: \"\"x\"\".\"\n"
     "8,solved,bairstow,-0,1,\n8,solved,bairstow,-0,-1,\n",
     "", 1},
    {"BatchAllGoodLinesEndWithStatusZero", "--batch --format json",
     "1 -6 11 -6\n# done\n",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[3,0],[2,0],[1,0]]}\n",
     "", 0},
    {"BatchEmptyInput", "--batch", "", "", "", 0},
    {"BatchEmptyFields", "--batch --format json", "1,,2\n1 2,\n",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"\\\".\"}\n{\"line\":2,\"status\":\"error\",\"message\":"
     "\"Invalid input: not a number: \\\"\\\".\"}\n",
     "", 1},
    // A word is named with its quotes and backslashes escaped, bytes outside
    // printable ASCII as \xHH (so JSON stays valid UTF-8), and cut after 40
    // characters.
    {"BatchNamesTheWordSafely", "--batch --format json",
     "1 \xff\"\\\n1 123456789012345678901234567890123456789012345x\n",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"\\\\xff\\\\\\\"\\\\\\\\\\\".\"}\n"
     "{\"line\":2,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"1234567890123456789012345678901234567890...\\\".\"}\n",
     "", 1},
    // Keys: each record carries its line's first field in place of the line
    // number; text drops the empty lines, as each root line has its key.
    {"BatchKeyedText", "--batch --key", KEYED_BATCH,
     KEYED_ROOT("p1", "+3.000000000000000e+00", "+0.000000000000000e+00")
         KEYED_ROOT("p1", "+2.000000000000000e+00", "+0.000000000000000e+00")
             KEYED_ROOT(
                 "p1", "+1.000000000000000e+00",
                 "+0.000000000000000e+00") "Error! Key \"q\": Highest "
                                           "coefficient cannot be 0.\n"
                                           "Error! Key p3: Invalid input: not "
                                           "a number: \"x\".\n" KEYED_ROOT(
                                               "p4", "-0.000000000000000e+00",
                                               "+1.000000000000000e+00")
                                               KEYED_ROOT("p4",
                                                          "-0.000000000000000e+"
                                                          "00",
                                                          "-1.000000000000000e+"
                                                          "00") "Error! Key "
                                                                "lone: Invalid "
                                                                "input: no "
                                                                "coefficients."
                                                                "\n",
     "", 1},
    {"BatchKeyedJson", "--batch --key --format json", KEYED_BATCH,
     "{\"key\":\"p1\",\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":["
     "[3,0],[2,0],[1,0]]}\n"
     "{\"key\":\"\\\"q\\\"\",\"status\":\"error\",\"message\":\"Highest "
     "coefficient cannot be 0.\"}\n"
     "{\"key\":\"p3\",\"status\":\"error\",\"message\":\"Invalid input: not "
     "a number: \\\"x\\\".\"}\n"
     "{\"key\":\"p4\",\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":["
     "[-0.0,1],[-0.0,-1]]}\n"
     "{\"key\":\"lone\",\"status\":\"error\",\"message\":\"Invalid input: "
     "no coefficients.\"}\n",
     "", 1},
    {"BatchKeyedCsv", "--batch --key --format csv", "p1 1 -3 2\n\"q\" 0 1\n",
     "key,status,engine,real,imag,message\n"
     "p1,solved,bairstow,2,0,\n"
     "p1,solved,bairstow,1,0,\n"
     "\"\"\"q\"\"\",error,,,,\"Highest coefficient cannot be 0.\"\n",
     "", 1},
    // JSON text holds only UTF-8: each other byte of a key becomes a comma
    // and its hexadecimal digits, which no key holds, so keys that differ
    // stay different (they all became U+FFFD). UTF-8 stays as it is.
    {"BatchKeyNotUtf8", "--batch --key --format json",
     "k\xff 1 -2\nk\xfe 1 -2\n\xce\xba\xc0\x80\xed\xa0\x80\xf0\x9f\x98 1 -2\n",
     "{\"key\":\"k,ff\",\"status\":\"solved\",\"engine\":\"bairstow\","
     "\"roots\":[[2,0]]}\n"
     "{\"key\":\"k,fe\",\"status\":\"solved\",\"engine\":\"bairstow\","
     "\"roots\":[[2,0]]}\n"
     "{\"key\":\"\xce\xba,c0,80,ed,a0,80,f0,9f,98\",\"status\":\"solved\","
     "\"engine\":\"bairstow\",\"roots\":[[2,0]]}\n",
     "", 0},
    {"KeyWithoutBatch", "--key 1 2", "", "",
     "polyroots: --key applies to --batch only (see polyroots --help)\n", 2},
    {"BatchOrderBeyondBairstow", "--batch --engine bairstow",
     "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22\n",
     "Error! Line 1: Invalid order: n = 21 (Bairstow's engine solves orders 1 "
     "to 20)\n",
     "", 1},
    {"BatchMissingFile", "--batch /nonexistent/polys.txt", "", "",
     "Error! Cannot read input: /nonexistent/polys.txt: No such file or "
     "directory.\n",
     1},
    {"BatchUnreadableInput", "--batch /", "", "",
     "Error! Cannot read input: /: Is a directory.\n", 1},
    // Lines end at \n, \r\n or a lone \r.
    {"BatchEveryLineEnd", "--batch --format json", "1 -3 2\r1 0 1\r\n\r\n0 1\r",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":[[2,"
     "0],[1,0]]}\n"
     "{\"line\":2,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":[[-0."
     "0,1],[-0.0,-1]]}\n"
     "{\"line\":4,\"status\":\"error\",\"message\":\"Highest coefficient "
     "cannot be 0.\"}\n",
     "", 1},

    // Proven error radii, polish and restarts.
    {"BoundsText", "--bounds 1 -6 11 -6", "",
     "+3.000000000000000e+00 +0.000000000000000e+00I 2.02e-32 1\n"
     "+2.000000000000000e+00 +0.000000000000000e+00I 2.02e-32 1\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 1\n",
     "", 0},
    // The stored root -0.14285714285714284921... lies 4.92e-17 from the
    // printed centre, six times its radius of 8.09e-18.
    {"BoundsTextCoversThePrintedCentre", "--bounds -7 -1", "",
     "-1.428571428571428e-01 +0.000000000000000e+00I 5.72e-17 1\n", "", 0},
    {"BoundsJsonTripleRootIsOneGroup", "--bounds --format json 1 -3 3 -1", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[1,0],[1,0],[1,0]],"
     "\"radii\":[1.8189894035469793e-11,1.8189894035469793e-11,"
     "1.8189894035469793e-11],\"clusters\":[3,3,3]}\n",
     "", 0},
    {"BoundsPolishedCsv", "--bounds --polish --format csv 1 0 -2", "",
     "line,status,engine,real,imag,radius,cluster,message\n"
     "1,solved,bairstow,1.4142135623730951,0,9.698080860522917e-17,1,\n"
     "1,solved,bairstow,-1.4142135623730951,0,9.698080860522917e-17,1,\n",
     "", 0},
    {"BoundsUnpolishedCsv", "--bounds --no-polish --format csv 1 0 -2", "",
     "line,status,engine,real,imag,radius,cluster,message\n"
     "1,solved,bairstow,1.4142135623730951,0,9.69808086052292e-17,1,\n"
     "1,solved,bairstow,-1.414213562373095,0,1.256917278326271e-16,1,\n",
     "", 0},
    {"PolishAndNoPolish", "--polish --no-polish 1 2", "", "",
     "polyroots: --polish excludes --no-polish (see polyroots --help)\n", 2},
    {"BoundsCsvError", "--bounds --format csv 0 1", "",
     "line,status,engine,real,imag,radius,cluster,message\n"
     "1,error,,,,,,\"Highest coefficient cannot be 0.\"\n",
     "Error! Highest coefficient cannot be 0.\n", 1},
    // x^5 + x^4 + 5x^3 - 10x^2 - 4x + 7 needs a restart; by default the
    // argument mode makes it, the dialogue asks the person.
    {"RestartsByDefault", "--engine bairstow 1 1 5 -10 -4 7", "",
     "-8.575557493957136e-01 +0.000000000000000e+00I\n"
     "-1.071222125302143e+00 +2.648625638590260e+00I\n"
     "-1.071222125302143e+00 -2.648625638590260e+00I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n",
     "", 0},
    {"NoRestarts", "--engine bairstow --restarts 0 1 1 5 -10 -4 7", "", "",
     "Error! Convergence failure in quadratic x^2 + r*x + s.\n", 1},
    {"DialogueWithRestartsAndBounds", "--restarts 3 --bounds",
     "5 1 1 5 -10 -4 7",
     "Polynomial order (1 <= n <= 20): Enter coefficients, high order to low "
     "order\nC[5] * x^5 : C[4] * x^4 : C[3] * x^3 : C[2] * x^2 : C[1] * x^1 "
     ": C[0] * x^0 : \nRoots (5 found):\n"
     "-8.575557493957136e-01 +0.000000000000000e+00I 9.68e-17 1\n"
     "-1.071222125302143e+00 +2.648625638590260e+00I 6.95e-16 1\n"
     "-1.071222125302143e+00 -2.648625638590260e+00I 6.95e-16 1\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I 1.82e-12 2\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I 1.82e-12 2\n",
     "", 0},
    {"RestartsOutOfRange", "--restarts -1 1 2", "", "",
     "polyroots: --restarts: Value -1 not in range 0 to 1000 (see polyroots "
     "--help)\n",
     2},

    // Options.
    {"Version", "--version", "", "polyroots " POLYROOTS_VERSION "\n", "", 0},
    {"UnknownOption", "--frobnicate", "", "",
     "polyroots: The following argument was not expected: --frobnicate "
     "(see polyroots --help)\n",
     2},
    {"BadFormat", "--format xml 1 2", "", "",
     "polyroots: --format: xml not in {text,json,csv,none} (see polyroots "
     "--help)\n",
     2},
    // Option values are decimal integers: 01001 is beyond 1000, not 513.
    {"RestartsInDecimal", "--restarts 01001 1 2", "", "",
     "polyroots: --restarts: Value 01001 not in range 0 to 1000 (see "
     "polyroots --help)\n",
     2},
    {"RestartsHexadecimal", "--restarts 0x10 1 2", "", "",
     "polyroots: --restarts: Value 0x10 not an integer (see polyroots "
     "--help)\n",
     2},
    {"JobsFraction", "--batch --jobs 1.5", "", "",
     "polyroots: --jobs: Value 1.5 not an integer (see polyroots --help)\n", 2},
    {"JobsWithLeadingZero", "--batch --format json --jobs 09", "1 -6 11 -6\n",
     JSON_123, "", 0},
    {"JobsOutOfRange", "--batch --jobs 0", "", "",
     "polyroots: --jobs: Value 0 not in range 1 to 4096 (see polyroots "
     "--help)\n",
     2},
    {"JobsWithoutBatch", "--jobs 2 1 2", "", "",
     "polyroots: --jobs applies to --batch only (see polyroots --help)\n", 2},
    {"BatchWithCoefficients", "--batch 1 2", "", "",
     "polyroots: --batch reads the coefficients from its input, not from "
     "the command line (see polyroots --help)\n",
     2},
    {"BadEngine", "--engine xyz 1 2", "", "",
     "polyroots: --engine: xyz not in {auto,bairstow,aberth} (see polyroots "
     "--help)\n",
     2},
    {"EngineInDialogue", "--engine aberth", "", "",
     "polyroots: --engine applies to coefficients or --batch, not to the "
     "dialogue (see polyroots --help)\n",
     2},
    {"FormatInDialogue", "--format json", "", "",
     "polyroots: --format applies to coefficients or --batch, not to the "
     "dialogue (see polyroots --help)\n",
     2},

    // Pictures: where each option applies, and their values.
    {"FormatNoneWritesNoRecords", "--format none 1 -6 11 -6", "", "", "", 0},
    {"FormatNoneStillFails", "--format none 0 1", "", "",
     "Error! Highest coefficient cannot be 0.\n", 1},
    // Without records a failed batch line still says so, on standard error.
    {"BatchFormatNone", "--batch --format none", "1 -6 11 -6\n1 x\n1 0\n", "",
     "Error! Line 2: Invalid input: not a number: \"x\".\n", 1},
    {"KeyedBatchFormatNone", "--batch --key --format none --jobs 3",
     "a 1 -6 11 -6\nb 0 1\nc 1 2\nd 1 y\n", "",
     "Error! Key b: Highest coefficient cannot be 0.\n"
     "Error! Key d: Invalid input: not a number: \"y\".\n",
     1},
    {"PlotNeedsAKnownExtension", "--plot roots.gif 1 2", "", "",
     "polyroots: --plot: roots.gif ends in none of .svg, .png and .pdf (see "
     "polyroots --help)\n",
     2},
    {"PlotInBatch", "--batch --plot roots.png", "", "",
     "polyroots: --plot applies to coefficients; a batch draws with "
     "--density (see polyroots --help)\n",
     2},
    {"PlotInDialogue", "--plot roots.png", "", "",
     "polyroots: --plot applies to coefficients only (see polyroots "
     "--help)\n",
     2},
    {"DensityWithoutBatch", "--density d.png 1 2", "", "",
     "polyroots: --density applies to --batch only (see polyroots --help)\n",
     2},
    {"DensityIsPng", "--batch --density d.svg", "", "",
     "polyroots: --density: d.svg does not end in .png (see polyroots "
     "--help)\n",
     2},
    {"WindowWithoutDensity", "--batch --window 0,1,0,1", "", "",
     "polyroots: --window applies to --density only (see polyroots "
     "--help)\n",
     2},
    {"SizeWithoutDensity", "--batch --size 10x10", "", "",
     "polyroots: --size applies to --density only (see polyroots --help)\n", 2},
    {"WindowOfThreeNumbers", "--batch --density d.png --window 0,1,0", "", "",
     "polyroots: --window: 0,1,0 is not four numbers xmin,xmax,ymin,ymax "
     "(see polyroots --help)\n",
     2},
    {"WindowOfFiveNumbers", "--batch --density d.png --window=-1,1,0,1,2", "",
     "",
     "polyroots: --window: -1,1,0,1,2 is not four numbers "
     "xmin,xmax,ymin,ymax (see polyroots --help)\n",
     2},
    {"WindowTurnedRound", "--batch --density d.png --window 1,0,0,1", "", "",
     "polyroots: --window: 1,0,0,1 needs xmin < xmax and ymin < ymax (see "
     "polyroots --help)\n",
     2},
    {"SizeOfNoPixels", "--batch --density d.png --size 0x5", "", "",
     "polyroots: --size: 0x5 is not WxH or W, each 1 to 16384 (see "
     "polyroots --help)\n",
     2},
    {"SizeTooLarge", "--batch --density d.png --size 640x20000", "", "",
     "polyroots: --size: 640x20000 is not WxH or W, each 1 to 16384 (see "
     "polyroots --help)\n",
     2},

    // Complex coefficients, with i or j, go to the Aberth-Ehrlich engine;
    // Bairstow's refuses them.
    {"ComplexCoefficientWords", "1 -3i", "",
     "+0.000000000000000e+00 +3.000000000000000e+00I\n", "", 0},
    {"ComplexCoefficientsInABatch", "--batch --format json",
     "1 2\n1 -2+0j\n1 2k\n",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":[[-"
     "2,0]]}\n"
     "{\"line\":2,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":[["
     "2,0]]}\n"
     "{\"line\":3,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"2k\\\".\"}\n",
     "", 1},
    {"ComplexCoefficientsForBairstow", "--engine bairstow 1 2j", "", "",
     "Error! Bairstow's engine solves real coefficients only; complex ones "
     "take the Aberth-Ehrlich engine.\n",
     1},

    // Expressions: the words joined, a sign at the start no option, each
    // batch line one polynomial after its key, each error one line.
    {"ExpressionOfJoinedWords", "-e -x^2 + 4", "",
     "+2.000000000000000e+00 +0.000000000000000e+00I\n"
     "-2.000000000000000e+00 +0.000000000000000e+00I\n",
     "", 0},
    {"ExpressionAsTheDialoguesCoefficients",
     "--expression '(x-1)^3 (x+2)' --engine bairstow --no-polish", "",
     "-2.000000000000000e+00 +0.000000000000000e+00I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n",
     "", 0},
    {"ExpressionWithTheImaginaryUnit", "-e '2x - 3i' --format json", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"aberth\",\"roots\":[[0,"
     "1.5]]}\n",
     "", 0},
    {"ExpressionSyntaxError", "-e 'x^2 * * 3' --format json", "",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid expression at "
     "position 7: expected a number, x or \\\"(\\\", found \\\"*\\\".\"}\n",
     "Error! Invalid expression at position 7: expected a number, x or "
     "\"(\", found \"*\".\n",
     1},
    {"ExpressionBatchWithKeys", "--batch -e --key", "a, 2x - 1\nb x^1.5\n",
     "a +5.000000000000000e-01 +0.000000000000000e+00I\n"
     "Error! Key b: Invalid expression at position 3: a power is a "
     "non-negative integer, found \"1.5\".\n",
     "", 1},
    {"ExpressionBatchWithoutKeys", "--batch -e --format csv",
     "# comment\n(x-1)^2\n\nx y\n",
     "line,status,engine,real,imag,message\n2,solved,bairstow,1,0,\n"
     "2,solved,bairstow,1,0,\n"
     "4,error,,,,\"Invalid expression at position 3: \"\"y\"\" is not the "
     "variable x.\"\n",
     "", 1},
    {"ExpressionInTheDialogue", "-e", "", "",
     "polyroots: --expression applies to coefficients or --batch, not to "
     "the dialogue (see polyroots --help)\n",
     2},

    // A failed write is a failure in every mode; the dialogue's too.
    {"ArgumentsOnFullDisk", "1 -6 11 -6 > /dev/full", "", "",
     "polyroots: write error: No space left on device\n", 1},
    {"BatchOnFullDisk", "--batch > /dev/full", "1 -6 11 -6\n", "",
     "polyroots: write error: No space left on device\n", 1},
    {"DialogueOnFullDisk", "> /dev/full", "2 1 -3 2", "",
     "polyroots: write error: No space left on device\n", 1},
    {"HelpOnFullDisk", "--help > /dev/full", "", "",
     "polyroots: write error: No space left on device\n", 1},
    {"ArgumentsWithStandardOutputClosed", "1 -6 11 -6 >&-", "", "",
     "polyroots: write error: Bad file descriptor\n", 1},
    {"BatchWithStandardOutputClosed", "--batch >&-", "1 2\n", "",
     "polyroots: write error: Bad file descriptor\n", 1},
    {"DialogueWithStandardOutputClosed", ">&-", "1 1 2", "",
     "polyroots: write error: Bad file descriptor\n", 1},
};

// --digits: the words taken exactly, each part to N + 2 digits in each
// format, and the usage errors.
const Case kDigitCases[] = {
    {"DigitsOneTenthExactly", "--digits 3 --bounds 1 -0.1", "",
     "+1.0000e-01 +0.0000e+00I 0.00e+00 1\n", "", 0},
    {"DigitsSquareRootOfTwoInJson", "--digits 5 --bounds --format json 1 0 -2",
     "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":[["
     "\"1.414214e+00\",\"0.000000e+00\"],[\"-1.414214e+00\",\"0.000000e+00\"]],"
     "\"radii\":[\"5.01e-07\",\"5.01e-07\"],\"clusters\":[1,1]}\n",
     "", 0},
    {"DigitsInCsvBatchWithADoubleRoot", "--digits 2 --batch --format csv",
     "1 -2 1\n",
     "line,status,engine,real,imag,message\n"
     "1,solved,bairstow,1.000e+00,0.000e+00,\n"
     "1,solved,bairstow,1.000e+00,0.000e+00,\n",
     "", 0},
    {"DigitsBadWordNamed", "--digits 5 1 1/0", "", "",
     "Error! Invalid input: division by zero: \"1/0\".\n", 1},
    {"DigitsZero", "--digits 0 1 2", "", "",
     "polyroots: --digits: Value 0 not in range 1 to 100000 (see polyroots "
     "--help)\n",
     2},
    {"DigitsNotAnInteger", "--digits 10x 1 2", "", "",
     "polyroots: --digits: Value 10x not an integer (see polyroots --help)\n",
     2},
    {"DigitsInTheDialogue", "--digits 5", "", "",
     "polyroots: --digits applies to coefficients or --batch, not to the "
     "dialogue (see polyroots --help)\n",
     2},
};

// The fixture holds nothing: TEST_P needs a class that carries the parameter type, and both tables
// below hang on this one. Each case starts the program afresh, so no state passes from one case to
// the next and they may run in any order or alone.
class CommandLine : public testing::TestWithParam<Case> {};

// Output and errors are compared byte for byte, so the digits of the radii, the sign of a zero and
// the order of the roots are all part of what a case fixes. A change in the numerical work that
// moves a last digit shows up here, even where the root is as good as before. The write-error
// cases rely on Linux's /dev/full, which refuses writes with "No space left on device", and on the
// system's wording of such errors.
TEST_P(CommandLine, PrintsExactlyTheExpectedOutput) {
  // A reference is enough, as GoogleTest keeps the parameter alive for the whole test.
  const Case& c = GetParam();
  // The first > in the arguments is taken for a redirection, wherever it stands, even inside
  // quotes. An argument that holds the character for another reason would be cut in two here, so
  // no other case may use it.
  const std::string arguments = c.arguments;
  // A case that redirects standard output itself names it last.
  const std::size_t redirect = arguments.find('>');
  // The arguments before the > and the rest go to the runner apart: "1 -6 11 -6 > /dev/full"
  // becomes "1 -6 11 -6 " and "> /dev/full". For the dialogue's ">&-" the position is 0, so the
  // first part is empty and the program gets no arguments. These cases expect empty output, as the
  // text goes elsewhere, and are judged by errors and status.
  const ProgramRun run =
      redirect == std::string::npos
          ? runProgram(c.input, arguments)
          : runProgram(c.input, arguments.substr(0, redirect),
                       arguments.substr(redirect));
  // The three checks are EXPECT, not ASSERT, so that a failing case reports all of them: the text
  // on standard error often tells why the output is not the one expected.
  EXPECT_EQ(run.output, c.output);
  // An empty expected text is a check as well: a solved case must leave standard error empty, so a
  // stray warning fails it.
  EXPECT_EQ(run.errors, c.errors);
  // The status is checked apart from the text, as scripts go by it: a batch with one bad line
  // among good ones prints the good roots and still ends with 1.
  EXPECT_EQ(run.status, c.status);
}

// Makes one test of each entry of kCases. The test's full name joins the prefix Runs, the fixture,
// the test and the entry's name, as in Runs/CommandLine.PrintsExactlyTheExpectedOutput/BatchJson,
// so a single case can be picked with --gtest_filter.
INSTANTIATE_TEST_SUITE_P(Runs, CommandLine, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Without this function GoogleTest would number the cases, and an entry
                           // put in the middle of the table would rename those after it.
                           // GoogleTest stops the test program at its start if two names in one
                           // instantiation are equal or a name holds a space or a hyphen.
                           return std::string(info.param.name);
                         });
#ifdef POLYROOTS_HAS_EXACT
// These cases run the same test body, but only in a build that defines POLYROOTS_HAS_EXACT. Their
// expected text has N + 1 decimals: --digits 3 prints one tenth as 1.0000e-01, five significant
// digits. The prefix Digits keeps their names apart from those under Runs.
INSTANTIATE_TEST_SUITE_P(Digits, CommandLine, testing::ValuesIn(kDigitCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Names the cases as above; a name has to be unique within this table
                           // only, as the prefix differs.
                           return std::string(info.param.name);
                         });
#endif

// The help text changes with each new option, so this checks its form and a few words that must
// occur, not the whole text. That it lists the same options as the man page is checked by
// ManPageNamesTheSameOptions.
TEST(CommandLineHelp, ListsModesFormatsAndExitStatuses) {
  // The long and the short flag go through the same checks one by one; the flag is written into
  // the messages to tell which of the two failed. Their texts are not compared with each other.
  for (const char* flag : {"--help", "-h"}) {
    // The input is empty and no coefficients are given, which without the flag would start the
    // dialogue.
    const ProgramRun run = runProgram("", flag);
    // Help that was asked for is a success, printed on standard output; the usage errors in kCases
    // end with 2 and write to standard error instead.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // Anchored at the first character, so nothing may come before the usage line, not even a blank
    // line. The rest of the text is left to the checks below.
    EXPECT_TRUE(run.output.starts_with("Usage: polyroots [OPTIONS]")) << flag;
    // The output is read back line by line to measure it. getline drops the line's end, so that
    // does not count towards the width.
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
      // The limit is the usual terminal width; a line of exactly 80 passes. size() counts bytes,
      // so a character outside ASCII counts as two or more. The line itself goes into the message,
      // as its number is not kept.
      EXPECT_LE(line.size(), 80u) << flag << ": " << line;
    }
    // These words stand for the parts of the help that a script's author looks for: the mode, the
    // formats and the exit statuses. They are looked for anywhere in the text, so their order and
    // layout may change freely.
    for (const char* text : {"--batch", "--format", "--jobs", "--version",
                             "Exit status:", "json", "csv"}) {
      // EXPECT lets the loop go on, so one run names all the words that are absent, each after its
      // flag.
      EXPECT_NE(run.output.find(text), std::string::npos) << flag << text;
    }
  }
}

// Without --no-polish the argument mode polishes; with it, it prints the
// dialogue's root lines exactly.
TEST(CommandLinePolish, NoPolishGivesTheDialoguesRoots) {
  // The words of each polynomial must be parted by exactly one space, with none at the ends, as
  // the order is counted from the spaces below. The orders are 6, 7, 10 and 3, within the 1 to 20
  // that both the dialogue and Bairstow's engine take.
  const char* const polynomials[] = {"3 -7 2 9 -1 4 5", "2 -3 1 7 -5 4 -9 8",
                                     "1 2 3 4 5 6 7 8 9 10 11", "1 -6 11 -6"};
  // Counts the polynomials whose printed roots polishing changes. Without this count the test
  // would pass just as well if polishing never took place, since the dialogue and --no-polish
  // would still agree.
  int polished = 0;
  for (const char* coefficients : polynomials) {
    // A std::string, as the words are counted with iterators and joined to other text below.
    const std::string words = coefficients;
    // One less than the number of words: "1 -6 11 -6" has four words and three spaces, so its
    // order is 3.
    const std::string order =
        std::to_string(std::count(words.begin(), words.end(), ' '));
    // The dialogue reads the order first and then the coefficients, all from standard input and
    // with no arguments: "3 1 -6 11 -6" for the last polynomial. Its output holds the prompts, a
    // line such as "Roots (3 found):" and then the root lines.
    const std::string dialogue = runProgram(order + " " + words, "").output;
    // The engine is named because the default may answer with the Aberth-Ehrlich one where
    // Bairstow's fails, as the case RootsBelowTheLeastNormal shows, and the two can differ in the
    // last digits. With the engine fixed, polishing is the one thing left to differ from the run
    // without --no-polish.
    const std::string unpolished =
        runProgram("", "--engine bairstow --no-polish " + words).output;
    // An empty output means the engine gave no roots, and comparing further would say little: an
    // empty text ends any other, and the count of polished outputs would rise for the wrong
    // reason. ASSERT therefore ends the test here.
    ASSERT_FALSE(unpolished.empty()) << words;
    // Compares the end of the dialogue's output, as the prompts before it have no counterpart in
    // the argument mode. The words " found):\n" in front pin the place where the roots begin: with
    // the roots alone, a dialogue that printed one more root before them would pass too.
    EXPECT_TRUE(dialogue.ends_with(" found):\n" + unpolished)) << words;
    // The comparison gives true or false, which adds 1 or 0. This run leaves polishing at its
    // default, so it also shows that the default is to polish.
    polished +=
        runProgram("", "--engine bairstow " + words).output != unpolished;
  }
  // Three of the four outputs change. The number rests on how these very coefficients round in
  // double, so a change to the list, the engine or the polishing can shift it; it does not tell
  // which three they were.
  EXPECT_EQ(polished, 3);
}

// Every option --help lists has its entry in the man page's OPTIONS, and
// those name no option that --help does not. (Other sections may show other
// programs' options, as in the example with GNU parallel.)
TEST(CommandLineHelp, ManPageNamesTheSameOptions) {
  // Group 1 is the name without its hyphens. The name ends at the first character that is no small
  // letter, so --no-polish counts as "no" on both sides, and short flags such as -h are not
  // matched at all.
  const std::regex option("--([a-z]+)");
  // Collects the names into a set, so that neither their order nor how often a text repeats them
  // matters. It holds option by reference, and the iterators keep pointing to that same regex, so
  // the regex has to outlive each call.
  const auto optionsIn = [&](const std::string& text) {
    std::set<std::string> names;
    // A default-constructed iterator marks the end of the matches. The iterators read from text
    // itself, which stays alive for the call even when the caller passes a temporary, as the call
    // with the help text does.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
      // The match only points into text; the set stores a copy of the name, which stays valid
      // after that text is gone.
      names.insert((*it)[1]);
    }
    return names;
  };
  // Takes the whole page in one piece, as the section is cut out by position below and line ends
  // are part of what is searched for.
  std::stringstream page;
  // The temporary ifstream lives to the end of this statement, long enough for its buffer to be
  // copied. If the file cannot be opened nothing is copied, page stays empty and the search for
  // the OPTIONS heading fails, so a wrong path shows up there. The hyphens of the text still carry
  // their backslashes at this point, so the pattern for options would find none until they are
  // replaced.
  page << std::ifstream(POLYROOTS_MAN_PAGE).rdbuf();
  // In roff a minus sign is written \-.
  const std::string manPage =
      std::regex_replace(page.str(), std::regex(R"(\\-)"), "-");
  // The line ends on both sides make this match a heading on a line of its own, not a mention in
  // running text or a longer title. The position found is that of the line end before .SH, which
  // matters for the search for the next heading.
  const std::size_t options = manPage.find("\n.SH OPTIONS\n");
  // Without this stop substr would be called with npos as its start and throw std::out_of_range,
  // which says less than a failed check.
  ASSERT_NE(options, std::string::npos);
  // The search for the next heading starts one character on, as the section's own heading begins
  // with the same "\n.SH " at options and would be found again, leaving an empty section. With
  // options at 500 and the next heading at 2500 the section is 2000 characters long. If OPTIONS is
  // the last section, find returns npos, the difference is still larger than what is left, and
  // substr stops at the end of the page.
  const std::string optionsSection =
      manPage.substr(options, manPage.find("\n.SH ", options + 1) - options);
  // The help text comes from the program itself, so a new option enters this set without a change
  // to the test.
  const std::set<std::string> inHelp =
      optionsIn(runProgram("", "--help").output);
  // Two empty sets are equal, so a help text that failed to print, beside a page whose options the
  // pattern does not find, would pass the comparison below. This check rules that out.
  EXPECT_FALSE(inHelp.empty());
  // Equality checks both directions at once: an option only in the help and one only in the man
  // page both fail, and GoogleTest prints the two sets, which shows the odd name.
  EXPECT_EQ(optionsIn(optionsSection), inHelp);
}

// A batch line of order 10,000 with coefficients of 25 characters: 10,000
// roots at zero, found by the preparation alone.
TEST(CommandLineBatch, TakesALineOfOrderTenThousand) {
  // The polynomial is x^10000, far beyond the 20 that Bairstow's engine takes, so what is tested
  // is the reading of a long line and the splitting off of the roots at zero, not an engine.
  constexpr int kOrder = 10000;
  // The highest coefficient must not be zero, or the line would be refused with "Highest
  // coefficient cannot be 0.".
  std::string line = "1";
  // Each round adds one space and a zero written with 23 decimals, 26 characters together. The
  // long spelling makes the line long without changing its value, and no space follows the last
  // coefficient.
  for (int i = 0; i < kOrder; ++i) line += " 0.00000000000000000000000";
  // Built by a loop of its own, as the number of root lines equals the number of zero
  // coefficients. At 47 characters a line this comes to 470,000, so the output is longer than the
  // input.
  std::string expected;
  for (int i = 0; i < kOrder; ++i) {
    // A root at zero has a plus sign in both parts, unlike the -0.000000000000000e+00 that the
    // engine gives for the real parts of the roots of x^2 + 1. The zeros split off before solving
    // must not pick up a sign.
    expected += "+0.000000000000000e+00 +0.000000000000000e+00I\n";
  }
  // The short second line shows that reading goes on at the right place: if the long line were cut
  // or split, its rest would turn up as a line of its own, and the root 1 would not follow
  // directly.
  const ProgramRun run = runProgram(line + "\n1 -1\n", "--batch");
  // Checks the test's own input: 1 + 26 * 10000 = 260001 characters. If the coefficient's spelling
  // above were shortened by a single digit, the line would no longer be as long as meant, and this
  // would tell.
  EXPECT_GT(line.size(), 260000u);
  // Checked before the output, so that a message from the program stands above the long comparison
  // if both fail.
  EXPECT_EQ(run.errors, "");
  // The blank line between the two parts is what a text batch puts between the records of two
  // lines. It would be absent if both had been taken as one polynomial, and there would be a
  // second one if the long line had been read as two.
  EXPECT_EQ(run.output,
            expected + "\n+1.000000000000000e+00 +0.000000000000000e+00I\n");
  // A batch ends with 0 only if no line failed, so this covers both polynomials.
  EXPECT_EQ(run.status, 0);
}

}  // namespace
