// The formats of a solution: the dialogue's root lines, JSON Lines and CSV.
#include "app/root_output.h"

#include <algorithm>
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
// x to 61 digits, P then a tail T of 45, lies within half a unit of its last
// digit of x; the 16 printed digits are P, or P plus a unit of its last
// digit where x was rounded up. The distance in units of P's last digit is
// then 0.T, or 1 - 0.T, which the first 17 digits t of T bound by (t + 1) /
// 10^17 and (10^17 - t) / 10^17; a further 10^-17 covers the 61-digit
// rounding.
double printedPartError(double x, const std::string& text) {
  if (x == 0.0) return 0.0;
  char longer[80];  // sign, digit, point, 60 digits, e, exponent
  std::snprintf(longer, sizeof longer, "%+.60e", x);
  const long long t = std::atoll(std::string(longer + 18, 17).c_str());
  constexpr long long kUnit = 100000000000000000;  // 10^17
  const bool roundedDown = text.compare(0, 18, longer, 18) == 0;
  const long long units = (roundedDown ? t + 1 : kUnit - t) + 1;
  const int exponent = std::atoi(longer + 64) - 15 - 17;
  const std::string bound =
      std::to_string(units) + "e" + std::to_string(exponent);
  return readAbove(bound.c_str());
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

// Appends a number as JSON text. A whole number within the range where
// doubles hold every integer goes in without a fraction, so 3.0 reads 3; a
// negative zero keeps its sign as -0.0; JSON has no infinity or NaN, which
// go in as null. Any other number goes in as nlohmann::json writes it, by
// its own conversion: the shortest digits that read back as the same
// double, laid out as %g would.
void appendJsonNumber(std::string& text, double value) {
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  char digits[64];  // as much as nlohmann::json's own buffer
  char* end = digits;
  if (!std::isfinite(value)) {
    text += "null";
    return;
  }
  if (value == std::trunc(value) && std::fabs(value) <= kExactIntegers &&
      !(value == 0.0 && std::signbit(value))) {
    end = std::to_chars(digits, digits + sizeof digits,
                        static_cast<long long>(value))
              .ptr;
  } else {
    end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  }
  text.append(digits, end);
}

void appendInteger(std::string& text, long long value) {
  char digits[24];
  text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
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

constexpr const char* kBeyondRange = "beyond double range";

bool isBeyondRange(const Solution& solution, std::size_t j) {
  return j < solution.beyondRange.size() && solution.beyondRange[j];
}

bool anyBeyondRange(const Solution& solution) {
  return std::find(solution.beyondRange.begin(), solution.beyondRange.end(),
                   true) != solution.beyondRange.end();
}

const char* engineName(Engine engine) {
  return engine == Engine::aberth ? "aberth" : "bairstow";
}

}  // namespace

std::string rootLine(const Solution& solution, std::size_t j,
                     int multiplicity) {
  const std::complex<double> root = solution.roots[j];
  const std::string re = rootPart(root.real());
  const std::string im = rootPart(root.imag());
  std::string line = re + ' ' + im + 'I';
  if (multiplicity > 0) line += " x" + std::to_string(multiplicity);
  if (!solution.radii.empty()) {
    // The printed disk holds the stored one, so it holds a root too.
    const double shift = sumAbove(printedPartError(root.real(), re),
                                  printedPartError(root.imag(), im));
    line += ' ';
    line += radiusAbove(sumAbove(solution.radii[j], shift));
    line += ' ';
    line += std::to_string(solution.clusters[j]);
  }
  if (isBeyondRange(solution, j)) {
    line += ' ';
    line += kBeyondRange;
  }
  return line;
}

std::string digitRootLine(const Solution& solution, const DigitTexts& digits,
                          std::size_t j, int multiplicity) {
  const auto signedPart = [](const std::string& part) {
    return part.starts_with('-') ? part : '+' + part;
  };
  std::string line =
      signedPart(digits.real[j]) + ' ' + signedPart(digits.imag[j]) + 'I';
  if (multiplicity > 0) line += " x" + std::to_string(multiplicity);
  if (!solution.radii.empty()) {
    line += ' ' + digits.radius[j] + ' ' + std::to_string(solution.clusters[j]);
  }
  return line;
}

namespace {

// The root lines of a solution, each after the prefix and with its line end.
std::string prefixedRootLines(const Solution& solution,
                              const DigitTexts& digits,
                              std::span<const int> multiplicities,
                              const std::string& prefix) {
  std::string text;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    const int multiplicity = j < multiplicities.size() ? multiplicities[j] : 0;
    text += prefix +
            (digits.real.empty()
                 ? rootLine(solution, j, multiplicity)
                 : digitRootLine(solution, digits, j, multiplicity)) +
            '\n';
  }
  return text;
}

}  // namespace

std::string textRoots(const Solution& solution) {
  return prefixedRootLines(solution, {}, {}, "");
}

std::string textRecord(const NumberedSolution& result) {
  const Solution& solution = result.solution;
  if (solution.status != Status::solved) {
    const std::string where = result.key
                                  ? "Key " + *result.key
                                  : "Line " + std::to_string(result.line);
    return "Error! " + where + ": " + solution.message + '\n';
  }
  return prefixedRootLines(solution, result.digits, result.multiplicities,
                           result.key ? *result.key + ' ' : "");
}

namespace {

// A string as JSON text, whose bytes that are not UTF-8 would become U+FFFD.
std::string jsonString(const std::string& text) {
  return nlohmann::ordered_json(text).dump(
      -1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
  };
  const unsigned lead = byte(0);
  const auto follows = [&](std::size_t i, unsigned low, unsigned high) {
    return byte(i) >= low && byte(i) <= high;
  };
  if (lead <= 0x7f) return 1;
  if (lead >= 0xc2 && lead <= 0xdf) return follows(1, 0x80, 0xbf) ? 2 : 0;
  if (lead >= 0xe0 && lead <= 0xef) {
    const unsigned low = lead == 0xe0 ? 0xa0 : 0x80;
    const unsigned high = lead == 0xed ? 0x9f : 0xbf;
    return follows(1, low, high) && follows(2, 0x80, 0xbf) ? 3 : 0;
  }
  if (lead >= 0xf0 && lead <= 0xf4) {
    const unsigned low = lead == 0xf0 ? 0x90 : 0x80;
    const unsigned high = lead == 0xf4 ? 0x8f : 0xbf;
    return follows(1, low, high) && follows(2, 0x80, 0xbf) &&
                   follows(3, 0x80, 0xbf)
               ? 4
               : 0;
  }
  return 0;
}

// A key as JSON text. A key is any bytes of the input but blanks and
// commas; each byte that is not part of UTF-8, which JSON text cannot hold,
// becomes a comma and its two hexadecimal digits, so that keys that differ
// stay different: "k\xff" becomes "k,ff".
std::string jsonKey(std::string_view key) {
  std::string text;
  while (!key.empty()) {
    const std::size_t length = utf8Length(key);
    if (length > 0) {
      text.append(key.substr(0, length));
      key.remove_prefix(length);
      continue;
    }
    char escape[4];
    std::snprintf(escape, sizeof escape, ",%02x",
                  static_cast<unsigned char>(key.front()));
    text += escape;
    key.remove_prefix(1);
  }
  return jsonString(text);
}

}  // namespace

// The record is put together here and only single numbers and strings go
// through nlohmann::json: destroying a json array or object allocates, and
// where memory has run out that would end the program at once.
std::string jsonRecord(const NumberedSolution& result) {
  const Solution& solution = result.solution;
  const DigitTexts& digits = result.digits;
  std::string record;
  // Room for the roots of most records at once.
  record.reserve(64 +
                 48 * solution.roots.size() * (solution.radii.empty() ? 1 : 2));
  if (result.key) {
    record += "{\"key\":";
    record += jsonKey(*result.key);
  } else {
    record += "{\"line\":";
    appendInteger(record, result.line);
  }
  if (solution.status != Status::solved) {
    return record +
           ",\"status\":\"error\",\"message\":" + jsonString(solution.message) +
           "}\n";
  }
  record += ",\"status\":\"solved\",\"engine\":\"";
  record += engineName(solution.engine);
  record += "\",\"roots\":[";
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    record += j > 0 ? ",[" : "[";
    if (digits.real.empty()) {
      appendJsonNumber(record, solution.roots[j].real());
      record += ',';
      appendJsonNumber(record, solution.roots[j].imag());
    } else {
      record += jsonString(digits.real[j]);
      record += ',';
      record += jsonString(digits.imag[j]);
    }
    record += ']';
  }
  record += ']';
  if (!result.multiplicities.empty()) {
    record += ",\"multiplicities\":[";
    for (std::size_t j = 0; j < result.multiplicities.size(); ++j) {
      if (j > 0) record += ',';
      record += std::to_string(result.multiplicities[j]);
    }
    record += ']';
  }
  if (!result.real.empty()) {
    record += ",\"real\":[";
    for (std::size_t j = 0; j < result.real.size(); ++j) {
      if (j > 0) record += ',';
      record += result.real[j] ? "true" : "false";
    }
    record += ']';
  }
  if (!solution.radii.empty()) {
    record += ",\"radii\":[";
    for (std::size_t j = 0; j < solution.radii.size(); ++j) {
      if (j > 0) record += ',';
      // An unproven radius is null.
      if (digits.real.empty()) {
        appendJsonNumber(record, solution.radii[j]);
      } else {
        record += jsonString(digits.radius[j]);
      }
    }
    record += "],\"clusters\":[";
    for (std::size_t j = 0; j < solution.clusters.size(); ++j) {
      if (j > 0) record += ',';
      appendInteger(record, solution.clusters[j]);
    }
    record += ']';
  }
  if (anyBeyondRange(solution)) {
    // An infinite part of such a root is null, as JSON has no infinity.
    record += ",\"beyond_range\":[";
    for (std::size_t j = 0; j < solution.beyondRange.size(); ++j) {
      if (j > 0) record += ',';
      record += solution.beyondRange[j] ? "true" : "false";
    }
    record += ']';
  }
  return record + "}\n";
}

namespace {

// The first CSV field of a record: the line number, or the key, quoted where
// it holds a quote (a key holds no comma, blank or line end).
std::string csvLabel(const NumberedSolution& result) {
  if (!result.key) return std::to_string(result.line);
  if (result.key->find('"') == std::string::npos) return *result.key;
  return quotedCsvField(*result.key);
}

}  // namespace

std::string csvHeader(bool bounds, bool keyed, bool multiplicity,
                      bool realFlags) {
  return std::string(keyed ? "key" : "line") + ",status,engine,real,imag" +
         (multiplicity ? ",multiplicity" : "") +
         (realFlags ? ",real_root" : "") +
         (bounds ? ",radius,cluster,message\n" : ",message\n");
}

std::string csvRows(const NumberedSolution& result, bool bounds,
                    bool multiplicity, bool realFlags) {
  const Solution& solution = result.solution;
  const DigitTexts& digits = result.digits;
  const std::string line = csvLabel(result);
  if (solution.status != Status::solved) {
    const std::string empty = std::string(",,,") + (multiplicity ? "," : "") +
                              (realFlags ? "," : "") + (bounds ? ",," : "");
    return line + ",error" + empty + "," + quotedCsvField(solution.message) +
           '\n';
  }
  std::string rows;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    rows += line + ",solved," + engineName(solution.engine) + ',';
    rows += digits.real.empty()
                ? shortestText(solution.roots[j].real()) + ',' +
                      shortestText(solution.roots[j].imag()) + ','
                : digits.real[j] + ',' + digits.imag[j] + ',';
    if (multiplicity) {
      rows += std::to_string(j < result.multiplicities.size()
                                 ? result.multiplicities[j]
                                 : 1) +
              ',';
    }
    if (realFlags) {
      rows += j < result.real.size() && result.real[j] ? "true," : "false,";
    }
    if (bounds) {
      rows += !digits.real.empty() ? digits.radius[j] + ','
              : std::isfinite(solution.radii[j])
                  ? shortestText(solution.radii[j]) + ','
                  : std::string("inf,");
      rows += std::to_string(solution.clusters[j]) + ',';
    }
    if (isBeyondRange(solution, j)) rows += kBeyondRange;
    rows += '\n';
  }
  return rows;
}

}  // namespace polyroots
