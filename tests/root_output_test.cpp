// The printed disk of a root line holds the disk of the stored root: its
// radius, read exactly, is at least the stored radius plus the distance from
// the printed centre to the stored root.
#include "app/root_output.h"

#include <gtest/gtest.h>

#include <boost/multiprecision/cpp_bin_float.hpp>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace polyroots {
namespace {

using Exact = boost::multiprecision::cpp_bin_float_100;

struct StoredDisk {
  const char* name;
  std::complex<double> root;
  double radius;
};

const double kInfinity = std::numeric_limits<double>::infinity();

const StoredDisk kDisks[] = {
    // Printed -1.428571428571428e-01, 5.7e-17 from the stored root: far
    // more than the radius itself.
    {"a unit off", {-1.0 / 7.0, 0.0}, 8.085050486249049e-18},
    {"both parts off", {1.0 / 3.0, -2.0 / 3.0}, 3e-17},
    {"exact centre", {3.0, 0.0}, 2.54e-16},
    {"no radius", {0.1, 0.7}, 0.0},
    {"the radius carries a digit", {0.5, 0.25}, 9.996e-5},
    {"subnormal", {4.9406564584124654e-324, -1.5e-310}, 1e-320},
    {"large", {-1.2345678901234567e300, 9.87654321e299}, 1e285},
    {"unproven", {2.0, 0.0}, kInfinity},
};

// Parts of a line "re imI radius group".
struct PrintedDisk {
  std::string re;
  std::string im;
  std::string radius;
};

PrintedDisk parsed(const std::string& line) {
  std::istringstream words(line);
  PrintedDisk disk;
  std::string group;
  words >> disk.re >> disk.im >> disk.radius >> group;
  EXPECT_EQ(disk.im.back(), 'I') << line;
  disk.im.pop_back();
  EXPECT_EQ(group, "1") << line;
  return disk;
}

TEST(RootLine, ThePrintedDiskHoldsTheStoredOne) {
  for (const StoredDisk& stored : kDisks) {
    Solution solution;
    solution.status = Status::solved;
    solution.roots = {stored.root};
    solution.radii = {stored.radius};
    solution.clusters = {1};
    const std::string line = rootLine(solution, 0);
    const PrintedDisk printed = parsed(line);
    if (std::isinf(stored.radius)) {
      EXPECT_EQ(printed.radius, "inf") << stored.name;
      continue;
    }
    // 3 significant digits: 1.23e-04.
    ASSERT_EQ(printed.radius.find_first_of(".e"), 1u) << line;
    ASSERT_EQ(printed.radius.find('e'), 4u) << line;
    const Exact dRe = Exact(printed.re) - stored.root.real();
    const Exact dIm = Exact(printed.im) - stored.root.imag();
    const Exact needed = stored.radius + sqrt(dRe * dRe + dIm * dIm);
    const Exact radius(printed.radius);
    EXPECT_GE(radius, needed) << stored.name << ": " << line;
    // Not wasteful: within a unit in the last place of each part and a
    // percent of the rest.
    const Exact slack =
        std::nextafter(std::fabs(stored.root.real()), kInfinity) -
        std::fabs(stored.root.real()) +
        std::nextafter(std::fabs(stored.root.imag()), kInfinity) -
        std::fabs(stored.root.imag());
    EXPECT_LE(radius, (stored.radius + abs(dRe) + abs(dIm) + slack) * 1.01)
        << stored.name << ": " << line;
  }
}

}  // namespace
}  // namespace polyroots
