#include "root_output.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace polyroots {

namespace {

// Sign always, one digit, point, 15 digits, e, signed exponent of at least
// two digits: +2.000000000000000e+00.
void appendRootPart(std::string& out, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.15e", value);
  out += text;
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
  std::string line;
  appendRootPart(line, root.real());
  line += ' ';
  appendRootPart(line, root.imag());
  line += 'I';
  if (!solution.radii.empty()) {
    char radius[32] = "inf";
    if (std::isfinite(solution.radii[j])) {
      std::snprintf(radius, sizeof radius, "%.2e", solution.radii[j]);
    }
    line += ' ';
    line += radius;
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
