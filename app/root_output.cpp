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

std::string rootLine(std::complex<double> root) {
  std::string line;
  appendRootPart(line, root.real());
  line += ' ';
  appendRootPart(line, root.imag());
  line += 'I';
  return line;
}

std::string textRoots(const Solution& solution) {
  std::string text;
  for (const std::complex<double>& root : solution.roots) {
    // A root whose parts are both zero, of either sign, is not listed.
    if (root.real() != 0.0 || root.imag() != 0.0) {
      text += rootLine(root);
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
  } else {
    record["status"] = "error";
    record["message"] = solution.message;
  }
  return record.dump() + '\n';
}

std::string csvHeader() { return "line,status,real,imag,message\n"; }

std::string csvRows(const NumberedSolution& result) {
  const Solution& solution = result.solution;
  const std::string line = std::to_string(result.line);
  if (solution.status != Status::solved) {
    return line + ",error,,," + quotedCsvField(solution.message) + '\n';
  }
  std::string rows;
  for (const std::complex<double>& root : solution.roots) {
    rows += line + ",solved," + shortestText(root.real()) + ',' +
            shortestText(root.imag()) + ",\n";
  }
  return rows;
}

}  // namespace polyroots
