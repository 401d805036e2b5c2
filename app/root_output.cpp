#include "root_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

namespace polyroots {

namespace {

// Sign always, one digit, point, 15 digits, e, signed exponent of at least
// two digits: +2.000000000000000e+00.
std::string rootPart(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.15e", value);
  return text;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// a + b for a, b >= 0, rounded up.
double sumAbove(double a, double b) {
  const double sum = a + b;
  return sum == 0.0 ? sum : std::nextafter(sum, kInfinity);
}

// The least double at or above the number a text holds: reading rounds to
// nearest, by at most half the gap to the next double.
double readAbove(const char* text) {
  return std::nextafter(std::strtod(text, nullptr), kInfinity);
}

// How far the printed text of a part lies from the part itself, from above.
// Where x to 61 digits ends in 45 zeros, the 16 printed digits are those 61
// and lie within half a unit of the 61st digit of x. Otherwise the decimal
// d that the text holds reads as y, the double nearest to it, so |d - y| is
// at most half the gap from |y| to the next double away from zero, the
// wider of its two gaps; y agrees with x to 15 digits, so y - x is exact,
// as y / 2 <= x <= 2y.
double printedPartError(double x, const std::string& text) {
  if (x == 0.0) return 0.0;
  char longer[80];  // sign, digit, point, 60 digits, e, exponent
  std::snprintf(longer, sizeof longer, "%+.60e", x);
  const std::string_view digits(longer, 63);
  if (digits.starts_with(text.substr(0, 18)) &&
      digits.find_first_not_of('0', 18) == std::string_view::npos) {
    const std::string unit = "1e" + std::to_string(std::atoi(longer + 64) - 60);
    return readAbove(unit.c_str());
  }
  const double y = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(y)) return kInfinity;
  const double gap = std::nextafter(std::fabs(y), kInfinity) - std::fabs(y);
  return sumAbove(std::fabs(y - x), gap / 2);
}

// The radius to 3 significant digits, rounded up: the least such number
// above v. A text whose double exceeds v holds a number above v, as
// reading rounds monotonically; "%.2e" gives the nearest, which is at most
// two steps below.
std::string radiusAbove(double v) {
  if (std::isinf(v)) return "inf";
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", v);
  if (v == 0.0) return text;
  int digits = (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
  int exponent = std::atoi(text + 5);
  while (std::strtod(text, nullptr) <= v) {
    if (++digits == 1000) {
      digits = 100;
      ++exponent;
    }
    std::snprintf(text, sizeof text, "%d.%02de%+03d", digits / 100,
                  digits % 100, exponent);
  }
  return text;
}

// A whole number within the range where doubles hold every integer goes
// into JSON without a fraction, so 3.0 reads 3; a negative zero keeps its
// sign as -0.0.
nlohmann::ordered_json jsonNumber(double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  if (value == std::trunc(value) && std::fabs(value) <= kExactIntegers &&
      !(value == 0.0 && std::signbit(value))) {
    return static_cast<long long>(value);
  }
  return value;
}

// The shortest text that reads back as the same double.
std::string shortestText(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string quotedCsvField(const std::string& text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string rootLine(const Solution& solution, std::size_t j) {
  const std::complex<double> root = solution.roots[j];
  const std::string re = rootPart(root.real());
  const std::string im = rootPart(root.imag());
  std::string line = re + ' ' + im + 'I';
  if (!solution.radii.empty()) {
    // The printed disk holds the stored one, so it holds a root too.
    const double shift = sumAbove(printedPartError(root.real(), re),
                                  printedPartError(root.imag(), im));
    line += ' ';
    line += radiusAbove(sumAbove(solution.radii[j], shift));
    line += ' ';
    line += std::to_string(solution.clusters[j]);
  }
  return line;
}

std::string textRoots(const Solution& solution) {
  std::string text;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    // A root whose parts are both zero, of either sign, is not listed.
    const std::complex<double> root = solution.roots[j];
    if (root.real() != 0.0 || root.imag() != 0.0) {
      text += rootLine(solution, j);
      text += '\n';
    }
  }
  return text;
}

std::string jsonRecord(const NumberedSolution& result) {
  const Solution& solution = result.solution;
  nlohmann::ordered_json record;
  record["line"] = result.line;
  if (solution.status == Status::solved) {
    record["status"] = "solved";
    nlohmann::ordered_json roots = nlohmann::ordered_json::array();
    for (const std::complex<double>& root : solution.roots) {
      roots.push_back({jsonNumber(root.real()), jsonNumber(root.imag())});
    }
    record["roots"] = std::move(roots);
    if (!solution.radii.empty()) {
      nlohmann::ordered_json radii = nlohmann::ordered_json::array();
      for (const double radius : solution.radii) {
        // JSON has no infinity: an unproven radius is null.
        radii.push_back(std::isfinite(radius) ? jsonNumber(radius) : nullptr);
      }
      record["radii"] = std::move(radii);
      record["clusters"] = solution.clusters;
    }
  } else {
    record["status"] = "error";
    record["message"] = solution.message;
  }
  return record.dump() + '\n';
}

std::string csvHeader(bool bounds) {
  return bounds ? "line,status,real,imag,radius,cluster,message\n"
                : "line,status,real,imag,message\n";
}

std::string csvRows(const NumberedSolution& result, bool bounds) {
  const Solution& solution = result.solution;
  const std::string line = std::to_string(result.line);
  if (solution.status != Status::solved) {
    const std::string empty = bounds ? ",,,," : ",,";
    return line + ",error" + empty + "," + quotedCsvField(solution.message) +
           '\n';
  }
  std::string rows;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    rows += line + ",solved," + shortestText(solution.roots[j].real()) + ',' +
            shortestText(solution.roots[j].imag()) + ',';
    if (bounds) {
      rows += std::isfinite(solution.radii[j])
                  ? shortestText(solution.radii[j]) + ','
                  : std::string("inf,");
      rows += std::to_string(solution.clusters[j]) + ',';
    }
    rows += '\n';
  }
  return rows;
}

}  // namespace polyroots
