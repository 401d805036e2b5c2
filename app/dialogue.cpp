// The console dialogue: prompts, the checks on the order and the
// coefficients, the root lines and the exit status.
#include "app/dialogue.h"

#include <complex>
#include <cstddef>
#include <istream>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "app/input_parsing.h"
#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

constexpr int kOrderDigits = 2;  // 1 to kMaxOrder has at most two digits

void writeLineEnd(std::ostream& out) { out << '\n' << std::flush; }

void writeError(std::ostream& out, const std::string& message) {
  out << "Error! " << message;
  writeLineEnd(out);
}

// The longest answer read. A longer one ends the run, so that memory stays
// bounded whatever the input.
constexpr std::size_t kMaxAnswerLength = 65536;

// What separates answers: the white space of the "C" locale.
bool isAnswerSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Reads the next whitespace-delimited answer straight from the stream buffer,
// so that no more than kMaxAnswerLength characters are ever kept and a failed
// read reaches the caller as the buffer's exception. The end of input is kept
// in the stream's state, so nothing is read after it.
std::optional<std::string> readToken(std::istream& in, std::ostream& out) {
  using Traits = std::istream::traits_type;
  std::streambuf& buffer = *in.rdbuf();
  const auto end = Traits::eof();
  auto c = in.good() ? buffer.sgetc() : end;
  while (c != end && isAnswerSpace(c)) c = buffer.snextc();
  std::string token;
  while (c != end && !isAnswerSpace(c)) {
    if (token.size() == kMaxAnswerLength) {
      writeError(out, "Invalid input: answer too long.");
      return std::nullopt;
    }
    token.push_back(Traits::to_char_type(c));
    c = buffer.snextc();
  }
  if (c == end) in.setstate(std::ios::eofbit);
  if (token.empty()) {
    writeError(out, "Unexpected end of input.");
    return std::nullopt;
  }
  return token;
}

// Flushes the pending prompt and reads the next answer; reports the end of
// input, an answer too long and a failed read itself.
std::optional<std::string> readAnswer(std::istream& in, std::ostream& out) {
  out.flush();
  try {
    return readToken(in, out);
  } catch (const std::system_error& failure) {
    writeError(out, "Cannot read input: " + failure.code().message() + ".");
    return std::nullopt;
  }
}

// Reads an order; reports anything but an order from 1 to kMaxOrder.
std::optional<int> readOrder(std::istream& in, std::ostream& out) {
  const std::optional<std::string> answer = readAnswer(in, out);
  if (!answer) return std::nullopt;
  if (!isWholeNumber(*answer)) {
    writeError(out, "Invalid order: not a whole number.");
    return std::nullopt;
  }
  const std::string order = plainDecimal(*answer);
  const bool inRange = order[0] != '-' && order.size() <= kOrderDigits &&
                       std::stoi(order) >= 1 && std::stoi(order) <= kMaxOrder;
  if (!inRange) {
    writeError(out, "Invalid order: n = " + order);
    return std::nullopt;
  }
  return std::stoi(order);
}

// Reads a finite decimal number; reports anything else.
std::optional<double> readNumber(std::istream& in, std::ostream& out) {
  const std::optional<std::string> answer = readAnswer(in, out);
  if (!answer) return std::nullopt;
  const NumberAnswer number = parseNumber(*answer);
  if (!number.error.empty()) {
    writeError(out, number.error);
    return std::nullopt;
  }
  return number.value;
}

// Asks the person for new starting values after a convergence failure. An
// answer of s = 0, or any failed read, ends the run.
bool askForNewStart(std::istream& in, std::ostream& out,
                    QuadraticFactor& factor) {
  writeError(out, "Convergence failure in quadratic x^2 + r*x + s.");
  out << "Enter new trial value for 'r': ";
  const std::optional<double> r = readNumber(in, out);
  if (!r) return false;
  out << "Enter new trial value for 's' ( 0 to exit): ";
  const std::optional<double> s = readNumber(in, out);
  if (!s || *s == 0.0) return false;
  factor = {.r = *r, .s = *s};
  return true;
}

}  // namespace

int runDialogue(std::istream& in, std::ostream& out) {
  Options settings;
  settings.restarts = 0;
  settings.polish = false;
  return runDialogue(in, out, settings);
}

int runDialogue(std::istream& in, std::ostream& out, const Options& settings) {
  out << "Polynomial order (1 <= n <= 20): ";
  const std::optional<int> order = readOrder(in, out);
  if (!order) return 1;
  const int n = *order;

  std::vector<double> coefficients(n + 1);
  out << "Enter coefficients, high order to low order";
  writeLineEnd(out);
  for (int i = 0; i <= n; ++i) {
    out << "C[" << n - i << "] * x^" << n - i << " : ";
    const std::optional<double> coefficient = readNumber(in, out);
    if (!coefficient) return 1;
    coefficients[i] = *coefficient;
    if (coefficients[0] == 0.0) {
      writeError(out, "Highest coefficient cannot be 0.");
      return 0;
    }
  }
  if (coefficients[n] == 0.0) {
    writeError(out, "Lowest coefficient (constant term) cannot be 0.");
    return 0;
  }

  Options options = settings;
  options.consoleRules = true;
  options.askForNewStart = [&](QuadraticFactor& next) {
    return askForNewStart(in, out, next);
  };
  const Solution solution = solve(coefficients, options);
  if (solution.status == Status::invalidInput)
    writeError(out, solution.message);
  if (solution.status != Status::solved) return 1;

  writeLineEnd(out);
  out << "Roots (" << solution.found << " found):";
  writeLineEnd(out);
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    // A root whose parts are both zero, of either sign, is not listed.
    const std::complex<double> root = solution.roots[j];
    if (root.real() != 0.0 || root.imag() != 0.0) {
      out << rootLine(solution, j);
      writeLineEnd(out);
    }
  }
  return 0;
}

}  // namespace polyroots
