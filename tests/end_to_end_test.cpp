// Runs the built program on a given standard input and compares its whole
// standard output, byte for byte, and its exit status.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include "program_runner.h"

namespace {

using polyroots::tests::ProgramRun;
using polyroots::tests::runProgram;
using polyroots::tests::runProgramOnFile;

// One run of the program: what it reads and what it must then print and return. The members point
// at string literals, which live as long as the program, so copies of a Transcript stay valid.
struct Transcript {
  // Becomes the last part of the test's name, so it has to be unique in the table and consist of
  // letters, digits and underscores.
  const char* name;
  // The whole of standard input. Numbers may be separated by spaces or newlines, and the last one
  // needs no newline after it. Where the string stops, the program meets the end of its input,
  // which is how the cases with missing answers are made.
  const char* input;
  // Everything expected on standard output, prompts and error messages included. The input does
  // not show up in it, so the text after a prompt follows on the same line.
  const char* output;
  // Not simply 1 whenever "Error!" is printed: a zero highest or constant coefficient is reported
  // with an error line, yet the expected status is 0. The other errors that end a run give 1.
  int status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Transcript& transcript, std::ostream* out) {
  *out << transcript.name;
}

// These are macros and not constants because the compiler joins neighbouring string literals into
// one, which lets a table row be put together from pieces and still be a plain const char*.
#define ORDER_PROMPT "Polynomial order (1 <= n <= 20): "
#define COEFFICIENTS_HEADER "Enter coefficients, high order to low order\n"
// PROMPTS_n is the output of a run of order n up to and including the prompt for the constant
// term. A row whose run stops at an earlier coefficient has to spell out its shorter list of
// prompts instead.
#define PROMPTS_1 ORDER_PROMPT COEFFICIENTS_HEADER "C[1] * x^1 : C[0] * x^0 : "
#define PROMPTS_2 \
  ORDER_PROMPT COEFFICIENTS_HEADER "C[2] * x^2 : C[1] * x^1 : C[0] * x^0 : "
#define PROMPTS_3                  \
  ORDER_PROMPT COEFFICIENTS_HEADER \
      "C[3] * x^3 : C[2] * x^2 : " \
      "C[1] * x^1 : C[0] * x^0 : "
#define PROMPTS_4                  \
  ORDER_PROMPT COEFFICIENTS_HEADER \
      "C[4] * x^4 : C[3] * x^3 : " \
      "C[2] * x^2 : C[1] * x^1 : C[0] * x^0 : "
#define PROMPTS_5                                                       \
  ORDER_PROMPT COEFFICIENTS_HEADER                                      \
      "C[5] * x^5 : C[4] * x^4 : C[3] * x^3 : C[2] * x^2 : C[1] * x^1 " \
      ": C[0] * x^0 : "
// Includes the prompt for r, since the program prints it before it reads anything. The prompt for
// s is kept apart because input can end or be rejected between the two: RecoveryAtEndOfInput
// expects this text without S_PROMPT.
#define CONVERGENCE_FAILURE                                  \
  "Error! Convergence failure in quadratic x^2 + r*x + s.\n" \
  "Enter new trial value for 'r': "
// Answering 0 here ends the run with status 1 and no further text, as RecoveryRetriedThenEnded
// shows with its second pair, "1 0".
#define S_PROMPT "Enter new trial value for 's' ( 0 to exit): "
// A whole output line with its newline, so a root of multiplicity three is written as REAL_ONE
// three times.
#define REAL_ONE "+1.000000000000000e+00 +0.000000000000000e+00I\n"

const Transcript kTranscripts[] = {
    // Orders 1 and 2, solved directly.
    {"LinearRoot", "1\n2\n-4\n",
     PROMPTS_1
     "\nRoots (1 found):\n+2.000000000000000e+00 +0.000000000000000e+00I\n",
     0},
    {"TwoRealRootsLargerFirst", "2\n1 -3 2\n",
     PROMPTS_2 "\nRoots (2 found):\n"
               "+2.000000000000000e+00 +0.000000000000000e+00I\n" REAL_ONE,
     0},
    {"NonMonicQuadraticIsMadeMonic", "2 2 -6 4",
     PROMPTS_2 "\nRoots (2 found):\n"
               "+2.000000000000000e+00 +0.000000000000000e+00I\n" REAL_ONE,
     0},
    {"ImaginaryPairKeepsNegativeZeroRealPart", "2\n1\n0\n1\n",
     PROMPTS_2 "\nRoots (2 found):\n"
               "-0.000000000000000e+00 +1.000000000000000e+00I\n"
               "-0.000000000000000e+00 -1.000000000000000e+00I\n",
     0},
    // p*p - q overflows as a double: its root comes from the extended value.
    {"DiscriminantBeyondDoubleRange", "2 1 1e300 1",
     PROMPTS_2 "\nRoots (2 found):\n"
               "-1.000000000000000e+300 +0.000000000000000e+00I\n"
               "-1.000000000000000e-300 +0.000000000000000e+00I\n",
     0},

    // Orders 3 and up, through the factor extraction.
    {"CubicWithThreeRealRoots", "3\n1 -6 11 -6\n",
     PROMPTS_3 "\nRoots (3 found):\n"
               "+3.000000000000000e+00 +0.000000000000000e+00I\n"
               "+2.000000000000000e+00 +0.000000000000000e+00I\n" REAL_ONE,
     0},
    {"QuarticRootsInTableOrder", "4\n1 -10 35 -50 24\n",
     PROMPTS_4 "\nRoots (4 found):\n"
               "+3.000000000000000e+00 +0.000000000000000e+00I\n"
               "+2.000000000000000e+00 +0.000000000000000e+00I\n"
               "+4.000000000000000e+00 +0.000000000000000e+00I\n" REAL_ONE,
     0},
    {"CubeRootsOfMinusOne", "3 1 0 0 1",
     PROMPTS_3 "\nRoots (3 found):\n"
               "-1.000000000000000e+00 +0.000000000000000e+00I\n"
               "+5.000000000000000e-01 +8.660254037844386e-01I\n"
               "+5.000000000000000e-01 -8.660254037844386e-01I\n",
     0},
    // Evaluated in plain doubles, the first factor found is the other complex
    // pair, and the two pairs print the other way round.
    {"ExtendedEvaluationDecidesWhichFactorComesFirst", "5 -2 5 -5 -3 -2 -6",
     PROMPTS_5 "\nRoots (5 found):\n"
               "-8.459878024956353e-01 +0.000000000000000e+00I\n"
               "+1.638805748304501e+00 +1.261686464498371e+00I\n"
               "+1.638805748304501e+00 -1.261686464498371e+00I\n"
               "+3.418815294331706e-02 +9.098615591203139e-01I\n"
               "+3.418815294331706e-02 -9.098615591203139e-01I\n",
     0},
    // The iteration fails on the multiple root; the derivatives find it.
    {"TripleRoot", "3 1 -3 3 -1",
     PROMPTS_3 "\nRoots (3 found):\n" REAL_ONE REAL_ONE REAL_ONE, 0},
    {"QuadrupleRoot", "4 1 -4 6 -4 1",
     PROMPTS_4 "\nRoots (4 found):\n" REAL_ONE REAL_ONE REAL_ONE REAL_ONE, 0},
    {"TwentiethRootsOfUnity",
     "20\n1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -1\n",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[20] * x^20 : C[19] * x^19 : C[18] * x^18 : C[17] * x^17 : "
     "C[16] * x^16 : C[15] * x^15 : C[14] * x^14 : C[13] * x^13 : "
     "C[12] * x^12 : C[11] * x^11 : C[10] * x^10 : C[9] * x^9 : C[8] * x^8 : "
     "C[7] * x^7 : C[6] * x^6 : C[5] * x^5 : C[4] * x^4 : C[3] * x^3 : "
     "C[2] * x^2 : C[1] * x^1 : C[0] * x^0 : \nRoots (20 found):\n"
     "-1.887379141862766e-15 +1.000000000000002e+00I\n"
     "-1.887379141862766e-15 -1.000000000000002e+00I\n"
     "-8.090169943749471e-01 +5.877852522924750e-01I\n"
     "-8.090169943749471e-01 -5.877852522924750e-01I\n"
     "+5.877852522924739e-01 +8.090169943749457e-01I\n"
     "+5.877852522924739e-01 -8.090169943749457e-01I\n"
     "+3.090169943749504e-01 +9.510565162951558e-01I\n"
     "+3.090169943749504e-01 -9.510565162951558e-01I\n"
     "-9.510565162951559e-01 +3.090169943749476e-01I\n"
     "-9.510565162951559e-01 -3.090169943749476e-01I\n"
     "+9.510565162951536e-01 +3.090169943749472e-01I\n"
     "+9.510565162951536e-01 -3.090169943749472e-01I\n"
     "-5.877852522924731e-01 +8.090169943749475e-01I\n"
     "-5.877852522924731e-01 -8.090169943749475e-01I\n"
     "+8.090169943749475e-01 +5.877852522924730e-01I\n"
     "+8.090169943749475e-01 -5.877852522924730e-01I\n"
     "-3.090169943749475e-01 +9.510565162951535e-01I\n"
     "-3.090169943749475e-01 -9.510565162951535e-01I\n"
     "+1.000000000000000e+00 +0.000000000000000e+00I\n"
     "-1.000000000000000e+00 +0.000000000000000e+00I\n",
     0},

    // The recovery prompts, for x^5 + x^4 + 5x^3 - 10x^2 - 4x + 7, which has
    // a double root at 1.
    {"RecoveryRetriedThenEnded", "5 1 1 5 -10 -4 7\n1 0.5\n1 0\n",
     PROMPTS_5 CONVERGENCE_FAILURE S_PROMPT CONVERGENCE_FAILURE S_PROMPT, 1},
    {"RecoveryRetriedUntilFound", "5 1 1 5 -10 -4 7\n1 0.5\n1 0.5\n",
     PROMPTS_5 CONVERGENCE_FAILURE S_PROMPT CONVERGENCE_FAILURE S_PROMPT
     "\nRoots (5 found):\n"
     "-8.575557493957136e-01 +0.000000000000000e+00I\n"
     "-1.071222125302143e+00 +2.648625638590260e+00I\n"
     "-1.071222125302143e+00 -2.648625638590260e+00I\n" REAL_ONE REAL_ONE,
     0},
    {"RecoveryAtEndOfInput", "5 1 1 5 -10 -4 7\n",
     PROMPTS_5 CONVERGENCE_FAILURE "Error! Unexpected end of input.\n", 1},
    {"RecoveryAfterEndOfInputForS", "5 1 1 5 -10 -4 7 1",
     PROMPTS_5 CONVERGENCE_FAILURE S_PROMPT "Error! Unexpected end of input.\n",
     1},
    {"RecoveryAnswerNotANumber", "5 1 1 5 -10 -4 7 r",
     PROMPTS_5 CONVERGENCE_FAILURE "Error! Invalid input: not a number.\n", 1},
    {"RecoveryAnswerOutOfRange", "5 1 1 5 -10 -4 7 1 -1e400",
     PROMPTS_5 CONVERGENCE_FAILURE S_PROMPT "Error! Number out of range.\n", 1},

    // Zero end coefficients.
    {"ZeroHighestCoefficientStopsAtOnce", "3\n0\n1\n2\n3\n",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[3] * x^3 : Error! Highest coefficient cannot be 0.\n",
     0},
    {"NegativeZeroHighestCoefficient", "2 -0.0",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[2] * x^2 : Error! Highest coefficient cannot be 0.\n",
     0},
    {"ZeroConstantTermAfterAllCoefficients", "3 1 2 3 0",
     PROMPTS_3 "Error! Lowest coefficient (constant term) cannot be 0.\n", 0},
    // Too small for a double: rounds to zero and counts as zero.
    {"ConstantTermBelowSubnormalRange", "1 1 1e-400",
     PROMPTS_1 "Error! Lowest coefficient (constant term) cannot be 0.\n", 0},

    // Orders.
    {"OrderZero", "0\n", ORDER_PROMPT "Error! Invalid order: n = 0\n", 1},
    {"OrderTwentyOne", "21\n", ORDER_PROMPT "Error! Invalid order: n = 21\n",
     1},
    {"NegativeOrder", "-3\n", ORDER_PROMPT "Error! Invalid order: n = -3\n", 1},
    {"NegativeZeroOrderPrintsAsZero", "-0",
     ORDER_PROMPT "Error! Invalid order: n = 0\n", 1},
    {"LeadingZerosDropped", "000", ORDER_PROMPT "Error! Invalid order: n = 0\n",
     1},
    {"OrderBeyond32Bits", "99999999999",
     ORDER_PROMPT "Error! Invalid order: n = 99999999999\n", 1},
    {"NegativeOrderWithLeadingZeros", "-0042",
     ORDER_PROMPT "Error! Invalid order: n = -42\n", 1},
    {"SignedAndPaddedOrdersAccepted", "+01 05 2",
     PROMPTS_1 "\nRoots (1 found):\n"
               "-4.000000000000000e-01 +0.000000000000000e+00I\n",
     0},
    {"OrderWord", "abc",
     ORDER_PROMPT "Error! Invalid order: not a whole number.\n", 1},
    {"OrderWithFraction", "3.5",
     ORDER_PROMPT "Error! Invalid order: not a whole number.\n", 1},
    {"OrderWithTrailingLetter", "2x",
     ORDER_PROMPT "Error! Invalid order: not a whole number.\n", 1},
    {"OrderWithExponent", "1e1",
     ORDER_PROMPT "Error! Invalid order: not a whole number.\n", 1},
    {"OrderMissing", "", ORDER_PROMPT "Error! Unexpected end of input.\n", 1},
    {"OrderBlank", "  \n\t\n", ORDER_PROMPT "Error! Unexpected end of input.\n",
     1},

    // Coefficients.
    {"CoefficientsEndEarly", "2 1 -3",
     PROMPTS_2 "Error! Unexpected end of input.\n", 1},
    {"CoefficientWord", "2 abc",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[2] * x^2 : Error! Invalid input: not a number.\n",
     1},
    {"CoefficientWithDecimalComma", "2 1 2 1,5",
     PROMPTS_2 "Error! Invalid input: not a number.\n", 1},
    {"CoefficientInfinityWord", "1 inf",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[1] * x^1 : Error! Invalid input: not a number.\n",
     1},
    {"CoefficientBeyondDoubleRange", "2 1 1e309",
     ORDER_PROMPT COEFFICIENTS_HEADER
     "C[2] * x^2 : C[1] * x^1 : Error! Number out of range.\n",
     1},
    {"CoefficientFormsAccepted", "1 +.5 5.",
     PROMPTS_1 "\nRoots (1 found):\n"
               "-1.000000000000000e+01 +0.000000000000000e+00I\n",
     0},
    {"DividingByHighestCoefficientOverflows", "2\n1e-320 5 1\n",
     PROMPTS_2 "Error! Coefficients out of range: dividing by the highest "
               "coefficient overflows.\n",
     1},
};

// TEST_P needs a fixture class that carries the parameter type. It holds no state, as each case
// starts a program run of its own.
class EndToEnd : public testing::TestWithParam<Transcript> {};

// Both checks are EXPECT and not ASSERT, so a run with the wrong output still has its exit status
// reported.
TEST_P(EndToEnd, PrintsTheWholeTranscript) {
  const Transcript& transcript = GetParam();
  const ProgramRun run = runProgram(transcript.input);
  EXPECT_EQ(run.output, transcript.output);
  EXPECT_EQ(run.status, transcript.status);
}

// Makes one separately named test of each row, so a single transcript can be picked with a test
// filter, such as Transcripts/EndToEnd.PrintsTheWholeTranscript/TripleRoot.
INSTANTIATE_TEST_SUITE_P(Transcripts, EndToEnd, testing::ValuesIn(kTranscripts),
                         [](const testing::TestParamInfo<Transcript>& info) {
                           // Without this function GoogleTest would number the cases, and adding a
                           // row in the middle would rename those after it.
                           return std::string(info.param.name);
                         });

// Answers up to 65,536 characters are read whole, whatever their value; a
// longer one ends the run at whichever prompt it comes.
struct LongAnswerCase {
  const char* name;
  // Input and output are std::string here, unlike in Transcript, because they are built at run
  // time and the case has to own them.
  std::string input;
  std::string output;
  int status;
};

// The cases cover the limit from both sides: 65,537 characters are refused as an order, as a
// coefficient and as a recovery answer, while 65,536 get through to the normal handling of the
// value.
TEST(EndToEndLongAnswers, AreReadWholeUpToTheLimitAndRejectedBeyondIt) {
  // All digits, so the text is a well-formed number and only its length or its value can be the
  // ground for refusing it. As an order it is refused for its value, and the message must quote
  // all 65,536 digits.
  const std::string longest(65536, '7');
  const std::string tooLong(65537, '7');
  const std::string tooLongMessage = "Error! Invalid input: answer too long.\n";
  // In LongestCoefficientRead each coefficient is 65,535 zeros and one digit, exactly 65,536
  // characters, and the polynomial is 2x + 4 with root -2. An answer cut short would lose that
  // last digit and read as zero. LongZeroPaddedOrder is 60,000 characters that mean order 2. In
  // the expected outputs neighbouring literals are joined before + is applied, so each sum has a
  // std::string on one side.
  const LongAnswerCase cases[] = {
      {"OrderTooLong", tooLong, ORDER_PROMPT + tooLongMessage, 1},
      {"CoefficientTooLong", "2 1 " + tooLong,
       ORDER_PROMPT COEFFICIENTS_HEADER "C[2] * x^2 : C[1] * x^1 : " +
           tooLongMessage,
       1},
      {"RecoveryAnswerTooLong", "5 1 1 5 -10 -4 7 1 " + tooLong,
       PROMPTS_5 CONVERGENCE_FAILURE S_PROMPT + tooLongMessage, 1},
      {"LongestOrderRead", longest,
       ORDER_PROMPT "Error! Invalid order: n = " + longest + "\n", 1},
      {"LongestCoefficientRead",
       "1 " + std::string(65535, '0') + "2 " + std::string(65535, '0') + "4",
       PROMPTS_1 "\nRoots (1 found):\n"
                 "-2.000000000000000e+00 +0.000000000000000e+00I\n",
       0},
      {"LongZeroPaddedOrder", std::string(59999, '0') + "2 1 -3 2",
       PROMPTS_2 "\nRoots (2 found):\n"
                 "+2.000000000000000e+00 +0.000000000000000e+00I\n" REAL_ONE,
       0},
  };
  for (const LongAnswerCase& longAnswer : cases) {
    // The cases share the same two checks, so a failure's line number would not tell which case it
    // was; the trace adds the name to the message.
    SCOPED_TRACE(longAnswer.name);
    const ProgramRun run = runProgram(longAnswer.input);
    EXPECT_EQ(run.output, longAnswer.output);
    EXPECT_EQ(run.status, longAnswer.status);
  }
}

TEST(EndToEndReadErrors, StandardInputThatIsADirectoryIsReported) {
  // On Linux a directory can be opened for reading, but reading from it fails with EISDIR. That
  // gives a real read error, which the program has to tell apart from the plain end of input. The
  // root directory is used because it always exists.
  const ProgramRun run = runProgramOnFile("/");
  // The order prompt comes first because it is printed before the first read. The reason is taken
  // from strerror, as its wording depends on the C library.
  EXPECT_EQ(run.output, ORDER_PROMPT "Error! Cannot read input: " +
                            std::string(std::strerror(EISDIR)) + ".\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
