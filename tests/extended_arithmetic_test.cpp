// The extended arithmetic gives the results of the x87 format, whichever type
// stands behind Extended: 64-bit significands rounded to nearest even, an
// exponent range beyond the double's, exact conversions from double, and one
// rounding of the result to double.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/extended.h"

namespace polyroots {
namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The rows are filled by position and both values are doubles, so swapping them would still
// compile and only mislabel the failure message.
struct Case {
  const char* name;
  double computed;
  double expected;
};

// Bit for bit, so that the sign of a zero counts.
void expectAll(const Case* begin, const Case* end) {
  for (const Case* row = begin; row != end; ++row) {
    // The hexfloat output shows the whole significand, so a difference in the last place, which a
    // short decimal print would hide, can be read from the message.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(row->computed),
              std::bit_cast<std::uint64_t>(row->expected))
        << row->name << ": " << std::hexfloat << row->computed << " instead of "
        << row->expected;
  }
}

TEST(ExtendedArithmetic, RoundsEachOperationToSixtyFourBits) {
  // The first operand of each chain is an Extended, and evaluation from left to right keeps the
  // later steps in that type. In plain double, (1 + 2^-32)(1 - 2^-32) = 1 - 2^-64 would round to 1
  // and leave 0, and 2^1000 * 2^1000 would be infinite before the division by 2^1010.
  const Case cases[] = {
      {"1 + 2^-63 is exact", toDouble(Extended(1.0) + 0x1p-63 - 1.0), 0x1p-63},
      {"1 + 2^-64 ties to the even 1", toDouble(Extended(1.0) + 0x1p-64 - 1.0),
       0.0},
      {"1 + 2^-63 + 2^-64 ties to the even 1 + 2^-62",
       toDouble(Extended(1.0) + 0x1p-63 + 0x1p-64 - 1.0), 0x1p-62},
      {"1 + 3/4 of the last place rounds up",
       toDouble(Extended(1.0) + 0x1.8p-64 - 1.0), 0x1p-63},
      {"1 - 2^-65 ties to the even 1", toDouble(Extended(1.0) - 0x1p-65 - 1.0),
       0.0},
      {"1 - 3/4 of the last place below 1 rounds down",
       toDouble(Extended(1.0) - 0x1.8p-65 - 1.0), -0x1p-64},
      // The larger significand odd, the smaller's leading bit 65 places below:
      // a type that drops the sticky bits of the alignment ends one unit low.
      {"x*y - z with operands 65 places apart",
       toDouble(Extended(0x1.1f4b850d43b61p+0) * 0x1.f244f79491ee1p+0 -
                0x1.088c5f0868101p-64),
       0x1.1797275ddf05fp+1},
      // Places below 1 are 2^-64 wide; the operands lie 66 places apart.
      {"1 minus just under half a place below it stays 1",
       toDouble(Extended(1.0) - 0x1.fffffffffffffp-66 - 1.0), 0.0},
      {"a product keeps 64 bits before the rounding to double",
       toDouble(Extended(1.0 + 0x1p-32) * (1.0 - 0x1p-32) - 1.0), -0x1p-64},
      {"the exponent range exceeds the double's",
       toDouble(Extended(0x1p1000) * 0x1p1000 / 0x1p1010), 0x1p990},
      {"a product with a negative zero is negative",
       toDouble(Extended(-0.5) * 0.0), -0.0},
      {"x - x is a positive zero", toDouble(Extended(0.75) - 0.75), 0.0},
      {"a quotient", toDouble(Extended(1.0) / 3.0), 0x1.5555555555555p-2},
      {"a square root", toDouble(squareRoot(Extended(2.0))),
       0x1.6a09e667f3bcdp+0},
      {"a magnitude", toDouble(magnitude(Extended(-0x1p-1074))), 0x1p-1074},
      {"ints convert exactly", toDouble(Extended(3) / Extended(4)), 0.75},
  };
  expectAll(std::begin(cases), std::end(cases));
}

TEST(ExtendedArithmetic, RoundsToDoubleOnceToNearestEven) {
  // Below 2^-1022 the place stays fixed at 2^-1074 however few bits remain: 2^-1075 is half a
  // place and goes to 0, and 1.5 places go to the even 2, which is 2^-1073. At the top a place is
  // 2^971 wide, so adding 2^970 to the odd kLargest is a tie that rounds to 2^1024, beyond the
  // range.
  const Case cases[] = {
      {"1 + 2^-53 ties to the even 1", toDouble(Extended(1.0) + 0x1p-53), 1.0},
      {"1 + 2^-52 + 2^-53 ties to the even 1 + 2^-51",
       toDouble(Extended(1.0 + 0x1p-52) + 0x1p-53), 1.0 + 0x1p-51},
      {"just above the tie rounds up",
       toDouble(Extended(1.0) + 0x1p-53 + 0x1p-63), 1.0 + 0x1p-52},
      {"the smallest subnormal is exact",
       toDouble(Extended(0x1p-1000) * 0x1p-74), 0x1p-1074},
      {"half the smallest subnormal ties to zero",
       toDouble(Extended(0x1p-1000) * 0x1p-75), 0.0},
      {"a negative tie to zero keeps its sign",
       toDouble(Extended(-0x1p-1000) * 0x1p-75), -0.0},
      {"above half the smallest subnormal rounds up",
       toDouble(Extended(0x1.000002p-1000) * 0x1p-75), 0x1p-1074},
      {"1.5 smallest subnormals tie to the even 2",
       toDouble(Extended(0x1.8p-1000) * 0x1p-74), 0x1p-1073},
      {"far below the subnormals is zero",
       toDouble(Extended(0x1p-1000) * 0x1p-1000), 0.0},
      {"just below the normal range rounds to its start",
       toDouble(Extended(0x1p-1022) - Extended(0x1p-1000) * 0x1p-76),
       0x1p-1022},
      {"a subnormal with all bits", toDouble(Extended(0x1p-1022) - 0x1p-1074),
       0x0.fffffffffffffp-1022},
      {"below half a place above the largest stays finite",
       toDouble(Extended(kLargest) + 0x1.ffp969), kLargest},
      {"half a place above the largest ties to infinity",
       toDouble(Extended(kLargest) + 0x1p970), kInfinity},
      {"twice the largest overflows", toDouble(Extended(kLargest) * 2.0),
       kInfinity},
      {"negative overflow", toDouble(Extended(kLargest) * -2.0), -kInfinity},
  };
  expectAll(std::begin(cases), std::end(cases));
}

// The round trip comes first, then the extremes are scaled into the middle of the range. The
// factor 2^1074 is no finite double, hence the two steps 2^1000 and 2^74. The largest subnormal
// becomes 2^52 - 1, which would show a lost low bit.
TEST(ExtendedArithmetic, ConvertsEveryDoubleExactly) {
  const double values[] = {0.0,
                           -0.0,
                           0x1p-1074,
                           -0x1p-1074,
                           0x0.fffffffffffffp-1022,
                           0x0.8000000000001p-1022,
                           0x1p-1022,
                           1.0,
                           -0x1.fffffffffffffp-1,
                           kLargest,
                           -kLargest,
                           kInfinity,
                           -kInfinity};
  for (const double value : values) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(toDouble(Extended(value))),
              std::bit_cast<std::uint64_t>(value))
        << std::hexfloat << value;
  }
  // Exact in the extended format, so these show every bit came across.
  const Case cases[] = {
      {"the smallest subnormal",
       toDouble(Extended(0x1p-1074) * 0x1p1000 * 0x1p74), 1.0},
      {"the largest subnormal",
       toDouble(Extended(0x0.fffffffffffffp-1022) * 0x1p1022 * 0x1p52),
       0x1.ffffffffffffep+51},
      {"the largest finite", toDouble(Extended(kLargest) * 0x1p-1023),
       0x1.fffffffffffffp+0},
      {"infinity stays infinite", toDouble(Extended(kInfinity) - kLargest),
       kInfinity},
  };
  expectAll(std::begin(cases), std::end(cases));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(std::isnan(toDouble(Extended(nan))));
  // The zero factor must not absorb the NaN: a product taken as 0 would give 1 here.
  EXPECT_TRUE(std::isnan(toDouble(Extended(nan) * 0.0 + 1.0)));
  // Here NaN has to arise from operands that are not NaN, unlike infinity minus a finite number,
  // which stays infinite.
  EXPECT_TRUE(std::isnan(toDouble(Extended(kInfinity) - kInfinity)));
}

}  // namespace
}  // namespace polyroots
