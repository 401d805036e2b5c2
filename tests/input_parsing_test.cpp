// The checks on the dialogue's answers: whole numbers and decimals.
#include "app/input_parsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

namespace polyroots {
namespace {

// Feeds words to the checks of form, to the conversions and to parseCoefficient, which joins both
// in one answer. Form and range are separate matters: 1e400 is a well-formed decimal, its value is
// infinite, and only parseCoefficient turns that into an error. The conversions are given only
// words of the form that the matching check accepts.
TEST(WholeNumber, AcceptsSignedDigitsOnly) {
  for (const char* token :
       {"5", "+5", "-3", "05", "-0", "000", "99999999999"}) {
    EXPECT_TRUE(isWholeNumber(token)) << token;
  }
  for (const char* token :
       {"", "+", "-", "abc", "3.5", "2x", "1e1", "+-1", " 1", "0x10"}) {
    EXPECT_FALSE(isWholeNumber(token)) << token;
  }
}

// The result is text, so 99999999999 keeps its digits whatever the width of an int. A word of
// zeros keeps one of them, and -0 loses its sign.
TEST(WholeNumber, PlainDecimalDropsPlusSignAndLeadingZeros) {
  const struct {
    const char* token;
    const char* plain;
  } cases[] = {{"21", "21"},   {"+21", "21"},
               {"-3", "-3"},   {"-0", "0"},
               {"000", "0"},   {"+000", "0"},
               {"-007", "-7"}, {"0099999999999", "99999999999"}};
  for (const auto& c : cases)
    EXPECT_EQ(plainDecimal(c.token), c.plain) << c.token;
}

TEST(DecimalNumber, AcceptsSignDigitsPointAndExponent) {
  for (const char* token : {"2", "-4", "+1.5", ".5", "5.", "1e-3", "2E+10",
                            "-.5e3", "0", "-0.0", "1e400", "007"}) {
    EXPECT_TRUE(isDecimalNumber(token)) << token;
  }
}

TEST(DecimalNumber, RejectsEverythingElse) {
  // The C library's strtod would take inf, nan and 0x10, and would read 1e or 1,5 up to the first
  // character that does not fit, so the whole word has to match the form.
  for (const char* token :
       {"", "abc", "1.2.3", "inf", "nan", "infinity", "0x10", "1e", "1e+",
        "--1", "1,5", ".", "+.", "e5", ".e5", "1e5.0", "1 ", "+-1"}) {
    EXPECT_FALSE(isDecimalNumber(token)) << token;
  }
}

TEST(DecimalNumber, ValueIsTheNearestDouble) {
  EXPECT_EQ(decimalValue("0.1"), 0.1);
  EXPECT_EQ(decimalValue("+1.5"), 1.5);
  EXPECT_EQ(decimalValue(".5"), 0.5);
  EXPECT_EQ(decimalValue("2E+10"), 2e10);
  EXPECT_EQ(decimalValue("1.7976931348623157e308"),
            std::numeric_limits<double>::max());
  // The smallest subnormal is about 4.94e-324, so this short decimal is nearest to it and must not
  // become zero.
  EXPECT_EQ(decimalValue("4.9e-324"),
            std::numeric_limits<double>::denorm_min());
  // A comparison with 0.0 would pass for either sign of zero.
  EXPECT_TRUE(std::signbit(decimalValue("-0")));
}

TEST(DecimalNumber, BeyondTheDoubleRangeIsInfiniteAndBelowItIsZero) {
  EXPECT_TRUE(std::isinf(decimalValue("1e309")));
  EXPECT_TRUE(std::isinf(decimalValue("-1.8e308")));
  EXPECT_EQ(decimalValue("1e-400"), 0.0);
}

// Two rules meet here. A fraction counts as more only beyond 17 significant digits and if its
// double differs from it, so the 55 decimals that spell out the double nearest 0.1 are no loss. An
// integer written in full must be exact even when short: 9007199254740993 has 16 digits but lies
// between the doubles 2^53 and 2^53 + 2.
TEST(DecimalNumber, HoldsMoreThanADoubleWhereItsNearestDoubleLosesDigits) {
  const struct {
    const char* word;
    bool more;
  } cases[] = {
      {"0.1", false},  // 17 digits or fewer are taken as meant
      {"0.12345678901234567", false},
      {"0.123456789012345678", true},
      {"1.5000000000000000000000", false},  // trailing zeros add nothing
      {"9007199254740992", false},          // 2^53
      {"9007199254740993", true},           // 2^53 + 1
      {"-9007199254740993", true},
      {"18446744073709551616", false},  // 2^64, a double
      {"18446744073709551617", true},
      {"1e20", false},
      {"1e200", false},  // not an integer as written, a short decimal
      {"123456789012345678901234567890", true},
      {"0.1000000000000000055511151231257827021181583404541015625", false},
      {"1e-400", false},  // a short decimal, taken as meant
      {"1.00000000000000000000001e-400", true},
      {"0", false},
      {"-0.000e-999", false},
      {"1e400", false},  // out of range, an error of its own
  };
  for (const auto& c : cases) {
    EXPECT_EQ(holdsMoreThanADouble(c.word), c.more) << c.word;
  }
}

}  // namespace
}  // namespace polyroots

namespace polyroots {
namespace {

// The flag follows the spelling, not the value: 0i is complex though its imaginary part is zero. A
// bare i or j counts as 1 with the sign before it. In 2.5-1e-3j the split is at the first minus,
// since the second follows an e.
TEST(Coefficient, ReadsRealAndComplexWordsWithIOrJ) {
  const struct {
    const char* word;
    std::complex<double> value;
    bool complex;
  } kCases[] = {
      {"-2.5", {-2.5, 0}, false},
      {"1+2i", {1, 2}, true},
      {"-3i", {0, -3}, true},
      {"2.5-1e-3j", {2.5, -1e-3}, true},
      // An exponent's sign is no split between the parts.
      {"1e-3+2E+2i", {1e-3, 200}, true},
      {"-1e+2-.5j", {-100, -0.5}, true},
      {"i", {0, 1}, true},
      {"-j", {0, -1}, true},
      {"4+i", {4, 1}, true},
      {"4-j", {4, -1}, true},
      {"0i", {0, 0}, true},
  };
  for (const auto& c : kCases) {
    const CoefficientAnswer answer = parseCoefficient(c.word);
    EXPECT_EQ(answer.error, "") << c.word;
    EXPECT_EQ(answer.value, c.value) << c.word;
    EXPECT_EQ(answer.complex, c.complex) << c.word;
  }
}

// The real part comes first and the unit last, so 2i+1 fails, as does 1+2, whose second part has
// no unit.
TEST(Coefficient, RejectsWhatIsNoNumberAndPartsBeyondTheRange) {
  for (const char* word : {"", "2x", "1+2", "1+2k", "2i+1", "1++2i", "1+-2i",
                           "ii", "1e+i", "+-i", "1 + 2i", "inf", "1+infi"}) {
    const CoefficientAnswer answer = parseCoefficient(word);
    EXPECT_EQ(answer.reason, Reason::notANumber) << word;
    EXPECT_EQ(answer.error, "Invalid input: not a number.") << word;
  }
  // One part out of range is enough, whether the real one, as in 1e400+1i, or the imaginary one,
  // as in 1-1e999j; the reason then differs from that for a malformed word.
  for (const char* word : {"1e400i", "1e400+1i", "1-1e999j", "1e400"}) {
    const CoefficientAnswer answer = parseCoefficient(word);
    EXPECT_EQ(answer.reason, Reason::infinite) << word;
    EXPECT_EQ(answer.error, "Number out of range.") << word;
  }
}

}  // namespace
}  // namespace polyroots
