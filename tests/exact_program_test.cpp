// The exact coefficients and multiplicities through the built program: the
// whole standard output, standard error and status of each run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program_runner.h"

namespace {

using polyroots::tests::ProgramRun;
using polyroots::tests::runProgram;

using Case = polyroots::tests::ProgramCase;

// Runs the built program once for each row of a table and compares everything it prints, and its
// exit status, with the row. The table is chosen at build time: with the exact component the rows
// cover its options, and without it they cover the refusals of those options. One parameterized
// test serves either table. A further test, present with the component, needs no expected text: it
// runs an expression and its hand-expanded coefficients and compares the two runs. This macro
// holds the start of the warning both tables expect, and adjacent string literals join it to the
// ending that differs between them.
#define WARNING_2_53_PLUS_1                                             \
  "polyroots: \"-9007199254740993\" holds more than a double can; its " \
  "nearest double is solved"

#ifdef POLYROOTS_TEST_HAS_EXACT
// Each row gives the name, arguments, standard input, expected output, expected errors and exit
// status, in that order. Status 2 goes with options that cannot be used as given, and status 1
// with input that could not be solved. In a batch a bad line is reported among the results on
// standard output, with standard error empty, and turns the status to 1 though the other lines are
// solved. A single bad polynomial is reported on standard error, and with JSON on standard output
// as well.
const Case kCases[] = {
    // x - 0.1 as written has the root 1/10, 5.55e-18 from the double 0.1:
    // the radius holds it, where without --exact it is proven for the
    // double's polynomial.
    {"ExactDecimalIsTheRationalWritten", "--exact --bounds 1 -0.1", "",
     "+1.000000000000000e-01 +0.000000000000000e+00I 1.12e-17 1\n", "", 0},
    {"DoubleDecimalIsItsNearestDouble", "--bounds 1 -0.1", "",
     "+1.000000000000000e-01 +0.000000000000000e+00I 5.56e-18 1\n", "", 0},
    // The nearest doubles alone would give a double root at zero.
    {"ExactCoefficientBeyondTheDoubleRange", "--exact --bounds 1 0 -1e-400", "",
     "+1.000000000000000e-200 +0.000000000000000e+00I 3.58e-217 1\n"
     "-1.000000000000000e-200 +0.000000000000000e+00I 3.58e-217 1\n",
     "", 0},
    {"MultiplicitiesOfDoubles", "--multiplicity 1 -7 10 18 -27 -27", "",
     "+3.000000000000000e+00 +0.000000000000000e+00I x3\n"
     "-1.000000000000000e+00 +0.000000000000000e+00I x2\n",
     "", 0},
    {"MultiplicitiesOfRationalsWithRadii",
     "--exact --multiplicity --bounds 1 -4/3 8/3 -76/27 190/81 -44/27 56/81 "
     "-4/27 1/81",
     "",
     "+3.333333333333333e-01 +0.000000000000000e+00I x4 3.34e-17 1\n"
     "+0.000000000000000e+00 +1.000000000000000e+00I x2 2.01e-32 1\n"
     "+0.000000000000000e+00 -1.000000000000000e+00I x2 2.01e-32 1\n",
     "", 0},
    // The factors come highest multiplicity first; --sort orders them all.
    {"MultiplicitiesSortedByRealPart",
     "--multiplicity --sort real 1 -7 10 18 -27 -27", "",
     "-1.000000000000000e+00 +0.000000000000000e+00I x2\n"
     "+3.000000000000000e+00 +0.000000000000000e+00I x3\n",
     "", 0},
    {"MultiplicitiesInJson",
     "--multiplicity --bounds --format json 1 -7 10 18 -27 -27", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[3,0],[-1,0]],\"multiplicities\":[3,2],\"radii\":[0,0],\"clusters\":"
     "[1,1]}\n",
     "", 0},
    {"MultiplicitiesInCsvWithAnErrorRow",
     "--batch --multiplicity --bounds --format csv", "1 -9 27 -27\n1 x\n",
     "line,status,engine,real,imag,multiplicity,radius,cluster,message\n"
     "1,solved,bairstow,3,0,3,0,1,\n"
     "2,error,,,,,,,\"Invalid input: not a number: \"\"x\"\".\"\n",
     "", 1},
    // The three copies of the triple root coincide: their disk is proven
    // around points moved apart.
    {"ExactTripleRootKeyedJson", "--batch --exact --key --bounds --format json",
     "a 1 -9 27 -27\nb 3 -1\n",
     "{\"key\":\"a\",\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[3,0],[3,0],[3,0]],\"radii\":[3.637978834196767e-12,3.637978834196767e-"
     "12,3.637978834196767e-12],\"clusters\":[3,3,3]}\n"
     "{\"key\":\"b\",\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[0.3333333333333333,0]],\"radii\":[1.850371716325059e-17],"
     "\"clusters\":[1]}\n",
     "", 0},
    {"ZeroDenominator", "--exact 1 1/0", "", "",
     "Error! Invalid input: division by zero: \"1/0\".\n", 1},
    {"RationalWithoutDenominator", "--exact 1/ 1", "", "",
     "Error! Invalid input: not a number: \"1/\".\n", 1},
    {"RationalFollowedByALetter", "--exact --format json 1 1/3x", "",
     "{\"line\":1,\"status\":\"error\",\"message\":\"Invalid input: not a "
     "number: \\\"1/3x\\\".\"}\n",
     "Error! Invalid input: not a number: \"1/3x\".\n", 1},
    {"ExactLoneWordIsNamed", "--exact x", "", "",
     "Error! Invalid input: not a number: \"x\".\n", 1},
    {"ExactRationalsInOneWord", "--exact \"3 -1/3\"", "",
     "+1.111111111111111e-01 +0.000000000000000e+00I\n", "", 0},
    {"RationalIsNoDouble", "--multiplicity 1 1/3", "", "",
     "Error! Invalid input: not a number: \"1/3\".\n", 1},
    // A word no double holds is named once, and the roots are today's.
    {"LossyWordWarned", "1 -9007199254740993", "",
     "+9.007199254740992e+15 +0.000000000000000e+00I\n",
     WARNING_2_53_PLUS_1 " (--exact takes every word as written)\n", 0},
    {"LossyWordsOfABatchWarnedOnce", "--batch",
     "1 -1\n1 -9007199254740993\n1 -0.123456789012345678901\n",
     "+1.000000000000000e+00 +0.000000000000000e+00I\n\n"
     "+9.007199254740992e+15 +0.000000000000000e+00I\n\n"
     "+1.234567890123457e-01 +0.000000000000000e+00I\n",
     WARNING_2_53_PLUS_1 " (--exact takes every word as written)\n", 0},
    {"ExactWordNotWarned", "--exact 1 -9007199254740993", "",
     "+9.007199254740992e+15 +0.000000000000000e+00I\n", "", 0},
    {"ExactInTheDialogue", "--exact", "", "",
     "polyroots: --exact applies to coefficients or --batch, not to the "
     "dialogue (see polyroots --help)\n",
     2},
    // numpy's isreal filter keeps only -1.00000001, -0.99999999 and
    // 3.00001 of (x - 3)^3 (x + 1)^2.
    {"RealRootsInIncreasingOrder", "--real 1 -7 10 18 -27 -27", "",
     "-1.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 2\n"
     "-1.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 2\n"
     "+3.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 3\n"
     "+3.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 3\n"
     "+3.000000000000000e+00 +0.000000000000000e+00I 2.01e-32 3\n",
     "", 0},
    {"NoRealRootsInJson", "--real --format json 1 0 0 0 1", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[]}\n",
     "", 0},
    // (x - 1) (x^2 - 2x + 1 + 10^-24): the pair 1e-12 off the axis.
    {"ClassifiedNearRealPairInJson",
     "--exact --classify --format json 1 -3 3.000000000000000000000001 "
     "-1.000000000000000000000001",
     "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[1,0],[1,1e-12],[1,-1e-12]],\"real\":[true,false,false]}\n",
     "", 0},
    // Sorted, as the engines' order of a pair may differ between builds;
    // the flags move with their roots.
    {"ClassifiedInCsvWithMultiplicities",
     "--batch --classify --multiplicity --sort real --format csv",
     "1 -4 5 -2\n1 0 1\n",
     "line,status,engine,real,imag,multiplicity,real_root,message\n"
     "1,solved,bairstow,1,0,2,true,\n"
     "1,solved,bairstow,2,0,1,true,\n"
     "2,solved,bairstow,0,-1,1,false,\n"
     "2,solved,bairstow,0,1,1,false,\n",
     "", 0},
    {"RealWithDigits", "--real --digits 5 1 1", "", "",
     "polyroots: --digits excludes --real (see polyroots --help)\n", 2},
    // x^6 - 1: -1 and 1 real, every root on the unit circle.
    {"CountOnTheCircle", "--count inside 1 0 0 0 0 0 -1", "",
     "inside: 0\nboundary: 6\n", "", 0},
    {"CountRealHasNoBoundaryLine", "--count real 1 0 0 0 0 0 -1", "",
     "real: 2\n", "", 0},
    // (x - 1)^2 (x - 2) and x^2 + 1; the roots of x^2 + 2x + 1/2 are
    // -1 +- 1/sqrt(2), in the left half-plane.
    {"CountsOfABatchInJson", "--batch --exact --count left --format json",
     "1 -4 5 -2\n1 0 1\n1 2 1/2\n",
     "{\"line\":1,\"status\":\"solved\",\"region\":\"left\",\"count\":0,"
     "\"boundary\":0}\n"
     "{\"line\":2,\"status\":\"solved\",\"region\":\"left\",\"count\":0,"
     "\"boundary\":2}\n"
     "{\"line\":3,\"status\":\"solved\",\"region\":\"left\",\"count\":2,"
     "\"boundary\":0}\n",
     "", 0},
    {"CountsKeyedInCsvWithAnErrorRow",
     "--batch --key --count upper --format csv", "a 1 0 0 0 1\nb 1 x\n",
     "key,status,region,count,boundary,message\n"
     "a,solved,upper,2,0,\n"
     "b,error,,,,\"Invalid input: not a number: \"\"x\"\".\"\n",
     "", 1},
    {"CountsOfABatchInText", "--batch --count right", "1 -3 4 -2\n1 0\n",
     "right: 3\nboundary: 0\n\nright: 0\nboundary: 1\n", "", 0},
    {"CountWithBounds", "--count left --bounds 1 1", "", "",
     "polyroots: --bounds excludes --count (see polyroots --help)\n", 2},
    {"CountOfNoRegion", "--count below 1 1", "", "",
     "polyroots: --count: below not in {left,right,inside,outside,real,upper} "
     "(see polyroots --help)\n",
     2},
    // Complex words taken exactly: (x - (1/3 + 2i))^2 (x + i/7) expanded in
    // Gaussian rationals. The double root's copies stand in a row, each
    // part correct to the digits; -i/7 has a real part of exactly 0.
    {"ComplexRationalsToDigits",
     "--digits 30 1 -2/3-27/7i -209/63+26/21i -4/21-5/9i", "",
     "+0.0000000000000000000000000000000e+00 "
     "-1.4285714285714285714285714285714e-01I\n"
     "+3.3333333333333333333333333333333e-01 "
     "+2.0000000000000000000000000000000e+00I\n"
     "+3.3333333333333333333333333333333e-01 "
     "+2.0000000000000000000000000000000e+00I\n",
     "", 0},
    {"ComplexMultiplicitiesToDigitsInCsv",
     "--digits 30 --multiplicity --bounds --format csv 1 -2/3-27/7i "
     "-209/63+26/21i -4/21-5/9i",
     "",
     "line,status,engine,real,imag,multiplicity,radius,cluster,message\n"
     "1,solved,aberth,0.0000000000000000000000000000000e+00,"
     "-1.4285714285714285714285714285714e-01,1,5.01e-33,1,\n"
     "1,solved,aberth,3.3333333333333333333333333333333e-01,"
     "2.0000000000000000000000000000000e+00,2,5.51e-32,1,\n",
     "", 0},
    // The double answer, its disks proven on the Gaussian rationals: the
    // double root's two disks one group, or with --multiplicity one disk.
    {"ComplexExactDoubleAnswerInJson",
     "--exact --bounds --format json 1 -2/3-27/7i -209/63+26/21i -4/21-5/9i",
     "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"aberth\",\"roots\":"
     "[[2.832907925684502e-18,-0.14285714285714285],[0.3333333238669951,"
     "2.0000000043830037],[0.3333333428049229,1.9999999956165082]],"
     "\"radii\":[8.420978843222324e-18,3.652742686099941e-08,"
     "3.651251528902222e-08],\"clusters\":[1,2,2]}\n",
     "", 0},
    {"ComplexExactMultiplicities",
     "--exact --multiplicity --bounds 1 -2/3-27/7i -209/63+26/21i "
     "-4/21-5/9i",
     "",
     "+3.333333333333333e-01 +2.000000000000000e+00I x2 3.34e-17 1\n"
     "+0.000000000000000e+00 -1.428571428571428e-01I x1 5.72e-17 1\n",
     "", 0},
    // (x - (1 + 2i))^2 in doubles, each taken exactly: the double root once,
    // at the point itself.
    {"ComplexDoublesWithMultiplicities",
     "--multiplicity --bounds --format json 1 -2-4i -3+4i", "",
     "{\"line\":1,\"status\":\"solved\",\"engine\":\"aberth\",\"roots\":"
     "[[1,2]],\"multiplicities\":[2],\"radii\":[0],\"clusters\":[1]}\n",
     "", 0},
    // Words with an imaginary part of 0 are real and go the real way; bad
    // complex words are named.
    {"ComplexWordsOfABatchToDigits",
     "--batch --key --digits 20 --multiplicity --format json",
     "a 1 2i\nb 1 1/0i\nc 1 1/3+i/\nd 1 0i -2\n",
     "{\"key\":\"a\",\"status\":\"solved\",\"engine\":\"aberth\",\"roots\":"
     "[[\"0.000000000000000000000e+00\",\"-2.000000000000000000000e+00\"]],"
     "\"multiplicities\":[1],\"radii\":[\"5.01e-22\"],\"clusters\":[1]}\n"
     "{\"key\":\"b\",\"status\":\"error\",\"message\":\"Invalid input: "
     "division by zero: \\\"1/0i\\\".\"}\n"
     "{\"key\":\"c\",\"status\":\"error\",\"message\":\"Invalid input: not "
     "a number: \\\"1/3+i/\\\".\"}\n"
     "{\"key\":\"d\",\"status\":\"solved\",\"engine\":\"bairstow\",\"roots\":"
     "[[\"1.414213562373095048802e+00\",\"0.000000000000000000000e+00\"],"
     "[\"-1.414213562373095048802e+00\",\"0.000000000000000000000e+00\"]],"
     "\"multiplicities\":[1,1],\"radii\":[\"5.01e-22\",\"5.01e-22\"],"
     "\"clusters\":[1,1]}\n",
     "", 1},
    {"ComplexExactZeroDenominator", "--exact 1 1/0i", "", "",
     "Error! Invalid input: division by zero: \"1/0i\".\n", 1},
    {"ComplexDigitsIncompleteRational", "--digits 5 1 1/3+i/", "", "",
     "Error! Invalid input: not a number: \"1/3+i/\".\n", 1},
    {"ComplexDigitsNotByBairstow", "--engine bairstow --digits 5 1 2i", "", "",
     "Error! Bairstow's engine solves real coefficients only; complex ones "
     "take the Aberth-Ehrlich engine.\n",
     1},
    // Counts and classification rest on the conjugate pairs of real
    // coefficients; each option says so by its own name, written exactly or
    // not.
    {"ComplexCoefficientsNotCounted", "--exact --count upper 1 1/3+2i", "", "",
     "Error! Complex coefficients take no --count: the exact component counts "
     "and classifies the roots of real ones only.\n",
     1},
    {"ComplexCoefficientsNotClassified", "--classify 1 1+2i", "", "",
     "Error! Complex coefficients take no --classify: the exact component "
     "counts and classifies the roots of real ones only.\n",
     1},
    {"ComplexCoefficientsHaveNoRealRootsListed", "--real --exact 1 2i 1", "",
     "",
     "Error! Complex coefficients take no --real: the exact component counts "
     "and classifies the roots of real ones only.\n",
     1},
    // Expressions expanded exactly: each number as written, then as the
    // words of --exact go.
    {"ExpressionMultiplicities", "-e --multiplicity \"(x-3)^3 (x+1)^2\"", "",
     "+3.000000000000000e+00 +0.000000000000000e+00I x3\n"
     "-1.000000000000000e+00 +0.000000000000000e+00I x2\n",
     "", 0},
    {"ExpressionDecimalIsTheRationalWritten", "-e --exact --bounds \"x - 0.1\"",
     "", "+1.000000000000000e-01 +0.000000000000000e+00I 1.12e-17 1\n", "", 0},
    {"ExpressionRationalToDigits", "-e --digits 30 \"(x-1/3)^2\"", "",
     "+3.3333333333333333333333333333333e-01 "
     "+0.0000000000000000000000000000000e+00I\n"
     "+3.3333333333333333333333333333333e-01 "
     "+0.0000000000000000000000000000000e+00I\n",
     "", 0},
    {"ExpressionCountedOnTheBoundary", "-e --count left \"(x+1)^3 (x^2+1)\"",
     "", "left: 3\nboundary: 2\n", "", 0},
    {"ExpressionsOfABatchWithMultiplicities",
     "--batch -e --key --multiplicity --format json",
     "a (x-1/3)^3\nb x + i\nc x - 1/0\n",
     "{\"key\":\"a\",\"status\":\"solved\",\"engine\":\"bairstow\","
     "\"roots\":[[0.3333333333333333,0]],\"multiplicities\":[3]}\n"
     "{\"key\":\"b\",\"status\":\"solved\",\"engine\":\"aberth\","
     "\"roots\":[[-0.0,-1]],\"multiplicities\":[1]}\n"
     "{\"key\":\"c\",\"status\":\"error\",\"message\":\"Invalid expression "
     "at position 5: division by zero: \\\"1/0\\\".\"}\n",
     "", 1},
    // Over Q(i): 1/3 + 2i twice and -1/7 i, each to 32 digits.
    {"ComplexExpressionToDigits",
     "-e --digits 30 \"(x - 1/3 - 2i)^2 (x + 1/7i)\"", "",
     "+0.0000000000000000000000000000000e+00 "
     "-1.4285714285714285714285714285714e-01I\n"
     "+3.3333333333333333333333333333333e-01 "
     "+2.0000000000000000000000000000000e+00I\n"
     "+3.3333333333333333333333333333333e-01 "
     "+2.0000000000000000000000000000000e+00I\n",
     "", 0},
    {"ComplexExpressionNotCounted", "-e --count left \"(x - 2i)^2\"", "", "",
     "Error! Complex coefficients take no --count: the exact component counts "
     "and classifies the roots of real ones only.\n",
     1},
    {"ComplexExpressionNotClassified", "-e --classify \"x^2 + 2i\"", "", "",
     "Error! Complex coefficients take no --classify: the exact component "
     "counts and classifies the roots of real ones only.\n",
     1},
    // The imaginary parts cancel: x^2 + 1 is real.
    {"ExpressionWhoseImaginaryPartsCancelCounted",
     "-e --count upper \"(x - i)(x + i)\"", "", "upper: 1\nboundary: 0\n", "",
     0},
    {"ExpressionOfOrderZeroNotCounted", "-e --count real \"x - x + 1\"", "", "",
     "Error! Invalid order: n = 0\n", 1},
};
#else
// Here the exact options are refused as misuse, with status 2 and no output, even for a batch
// whose one line could be solved in doubles. The lossy word is a different matter: 2^53 + 1 is
// still solved as its nearest double, 2^53 = 9007199254740992, and the status stays 0. The warning
// ends differently from the other table, pointing to a polyroots that has the component, since
// --exact would be refused by this one.
const Case kCases[] = {
    {"ExactWithoutTheComponent", "--exact 1 -1", "", "",
     "polyroots: --exact: this polyroots was built without the exact "
     "component (FLINT and Arb) (see polyroots --help)\n",
     2},
    {"MultiplicityWithoutTheComponent", "--batch --multiplicity", "1 -1\n", "",
     "polyroots: --multiplicity: this polyroots was built without the exact "
     "component (FLINT and Arb) (see polyroots --help)\n",
     2},
    {"ExpressionExactWithoutTheComponent", "-e --exact \"x^2 + 1\"", "", "",
     "polyroots: --exact: this polyroots was built without the exact "
     "component (FLINT and Arb) (see polyroots --help)\n",
     2},
    {"LossyWordWarned", "1 -9007199254740993", "",
     "+9.007199254740992e+15 +0.000000000000000e+00I\n",
     WARNING_2_53_PLUS_1
     " (a polyroots with the exact component takes it as written with "
     "--exact)\n",
     0},
};
#endif

// Holds no state; it ties the parameterized test to the row type, so the test body and the
// instantiation below must use this same name. Each row becomes a test of its own with its own run
// of the program, so one failing row does not stop the others.
class ExactProgram : public testing::TestWithParam<Case> {};

// The body knows nothing of the options: a new behaviour is covered by adding a row to the table.
// A row for an option of the exact component belongs in the first table, and one for its absence
// in the second, as just one of them is compiled into a given build.
TEST_P(ExactProgram, PrintsExactlyTheExpectedOutput) {
  const Case& c = GetParam();
  // The input comes before the arguments here, the reverse of their order in a table row. Both are
  // text, so a swap is easy to miss.
  const ProgramRun run = runProgram(c.input, c.arguments);
  // Compared as a whole string, so line ends, blank lines between the polynomials of a batch, the
  // order of the roots and each printed digit count. A change in the last digit of a radius fails
  // the row too.
  EXPECT_EQ(run.output, c.output);
  // An empty expectation is a check as well: it fails if a warning appears where none is due, as
  // for --exact with a word beyond a double's precision.
  EXPECT_EQ(run.errors, c.errors);
  // The three checks are non-fatal, so a failing run shows its output, errors and status together.
  // The status is needed besides the text: a warning and an error both write to standard error,
  // but the warning leaves it at 0.
  EXPECT_EQ(run.status, c.status);
}

// Takes its rows from whichever table was compiled, which is why both carry the same name and row
// type.
INSTANTIATE_TEST_SUITE_P(Runs, ExactProgram, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // The row's name becomes the last part of the test's name, in place of
                           // a running number. GoogleTest accepts letters, digits and underscores
                           // there and needs the names of a table to differ, so a new row must
                           // keep to both.
                           return std::string(info.param.name);
                         });

#ifdef POLYROOTS_TEST_HAS_EXACT
// A complex expression expanded exactly prints, whole, what its coefficients
// multiplied out by hand print as exact complex words.
TEST(ExactProgramComplexExpression, PrintsWhatItsExactWordsPrint) {
  // Starts with a space because it is appended directly to the options. The quotes inside the text
  // keep the expression, which has spaces of its own, together as one argument.
  const std::string expression = " -e \"(x - 1/3 - 2i)^2 (x + 1/7i)\"";
  // With a = 1/3 + 2i, a^2 is -35/9 + 4/3i, and the product is (x^2 - 2a x + a^2)(x + i/7). The
  // x^2 coefficient is -2a + i/7 = -2/3 - 27/7i. The x coefficient is a^2 - 2a i/7, that is -35/9
  // + 4/7 + (4/3 - 2/21)i = -209/63 + 26/21i. The constant is a^2 i/7 = -4/21 - 5/9i. Whoever
  // changes the expression must work these out again.
  const std::string words = " 1 -2/3-27/7i -209/63+26/21i -4/21-5/9i";
  // The options are given separately for the two runs because they do not mean the same for both.
  // With --multiplicity alone an expression is expanded exactly, while a rational word such as 1/3
  // is refused as no double, so the words need --exact added. With --digits rational words are
  // taken as written, and the two sides match.
  const struct {
    const char* expressionOptions;
    const char* wordOptions;
  } kRuns[] = {
      {"--digits 30", "--digits 30"},
      {"--multiplicity", "--multiplicity --exact"},
      {"--exact --bounds", "--exact --bounds"},
      {"--digits 20 --multiplicity --format json",
       "--digits 20 --multiplicity --format json"},
  };
  // The rows take the same polynomial through printed digits, multiplicities, proven radii and
  // JSON, so the two routes are compared in several forms of output and not just in the roots.
  for (const auto& run : kRuns) {
    // Names the options in a failure message, since the checks below are the same lines for each
    // pair of runs.
    SCOPED_TRACE(run.expressionOptions);
    // Standard input is empty: the polynomial comes from the command line. The options go first
    // and the expression follows them.
    const ProgramRun fromExpression =
        runProgram("", run.expressionOptions + expression);
    const ProgramRun fromWords = runProgram("", run.wordOptions + words);
    // The expression's run is first checked by itself. Comparing the two runs alone would also
    // pass if both were refused in the same way, with equal messages and equal statuses.
    EXPECT_EQ(fromExpression.status, 0);
    EXPECT_EQ(fromExpression.errors, "");
    // Guards the comparison below, which two empty outputs would satisfy.
    EXPECT_NE(fromExpression.output, "");
    // The whole text must agree, down to the radii and the order of the roots. That holds if the
    // expansion hands on the very coefficients that the words spell out; a difference in one of
    // them, even a rounding to doubles on the way, could show in the digits asked for.
    EXPECT_EQ(fromExpression.output, fromWords.output);
    // With the check for empty errors above, this also requires that the run from words prints no
    // warning, and the status check after it that it succeeds.
    EXPECT_EQ(fromExpression.errors, fromWords.errors);
    EXPECT_EQ(fromExpression.status, fromWords.status);
  }
}
#endif

}  // namespace
