// Fuzzes the whole dialogue: each input is everything the person types. The
// run must end, and its output must read as the dialogue's own texts in their
// order, with the roots in the root format and an exit status that fits how
// the run ended. Any other output aborts with the property that failed.
//
// Prompts carry no line end, so several of them share a line of output: the
// output is read as a sequence of known texts, not line by line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/dialogue.h"
#include "polyroots/polyroots.h"

namespace {

using polyroots::kMaxOrder;

constexpr std::string_view kOrderPrompt = "Polynomial order (1 <= n <= 20): ";
constexpr std::string_view kCoefficientsHeader =
    "Enter coefficients, high order to low order\n";
constexpr std::string_view kConvergenceFailure =
    "Convergence failure in quadratic x^2 + r*x + s.";
constexpr std::string_view kRPrompt = "Enter new trial value for 'r': ";
constexpr std::string_view kSPrompt =
    "Enter new trial value for 's' ( 0 to exit): ";

// The messages of a failed read of an order, and of a number.
constexpr std::string_view kEndOfInput = "Unexpected end of input.";
constexpr std::string_view kNotWholeNumber =
    "Invalid order: not a whole number.";
constexpr std::string_view kInvalidOrder = "Invalid order: n = ";
constexpr std::string_view kNotANumber = "Invalid input: not a number.";
constexpr std::string_view kOutOfRange = "Number out of range.";

// The messages that reject the coefficients; only the first two end the run
// with status 0.
constexpr std::string_view kHighestZero = "Highest coefficient cannot be 0.";
constexpr std::string_view kLowestZero =
    "Lowest coefficient (constant term) cannot be 0.";
constexpr std::string_view kMonicOverflow =
    "Coefficients out of range: dividing by the highest coefficient "
    "overflows.";

struct Run {
  std::string_view input;
  std::string output;
  int status;
};

[[noreturn]] void fail(const Run& run, const char* property) {
  std::fprintf(stderr,
               "Property failed: %s\nstatus: %d\n--- input ---\n%.*s\n"
               "--- output ---\n%s\n",
               property, run.status, static_cast<int>(run.input.size()),
               run.input.data(), run.output.c_str());
  std::abort();
}

void require(const Run& run, bool holds, const char* property) {
  if (!holds) fail(run, property);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool take(std::string_view& rest, std::string_view text) {
  if (!rest.starts_with(text)) return false;
  rest.remove_prefix(text.size());
  return true;
}

// Takes a run of at most maxDigits decimal digits and returns its value, or -1
// when there is none.
int takeNumber(std::string_view& rest, std::size_t maxDigits) {
  std::size_t count = 0;
  int value = 0;
  while (count < rest.size() && count < maxDigits && isDigit(rest[count])) {
    value = value * 10 + (rest[count] - '0');
    ++count;
  }
  if (count == 0) return -1;
  rest.remove_prefix(count);
  return value;
}

// The message of the error line at the start of rest, "Error! <message>\n";
// empty when rest does not start with one.
std::string_view errorMessage(std::string_view rest) {
  constexpr std::string_view kPrefix = "Error! ";
  const std::size_t end = rest.find('\n');
  if (!rest.starts_with(kPrefix) || end == std::string_view::npos) return {};
  return rest.substr(kPrefix.size(), end - kPrefix.size());
}

// Takes the error line at the start of rest, which must be the last output.
void takeFinalErrorLine(const Run& run, std::string_view& rest) {
  rest.remove_prefix(rest.find('\n') + 1);
  require(run, rest.empty(), "nothing follows an error that ends the run");
}

// The order in plain decimal, outside 1 to kMaxOrder: a minus sign only when
// negative, no plus sign, no leading zeros.
bool isRejectedOrder(std::string_view order) {
  const bool negative = order.starts_with('-');
  const std::string_view digits = order.substr(negative ? 1 : 0);
  if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return false;
  for (const char c : digits) {
    if (!isDigit(c)) return false;
  }
  if (negative) return digits != "0";
  return digits == "0" || digits.size() > 2 ||
         std::stoi(std::string(digits)) > kMaxOrder;
}

std::string coefficientPrompt(int power) {
  const std::string k = std::to_string(power);
  return "C[" + k + "] * x^" + k + " : ";
}

// One part of a root: sign, digit, point, 15 digits, e, sign, two exponent
// digits or three from 100 up. A zero only as +0.000000000000000e+00 or with
// a minus sign.
bool takeRootPart(std::string_view& rest, bool& isZero) {
  constexpr std::size_t kMantissaEnd = 18;  // sign, digit, point, 15 digits
  if (rest.size() < kMantissaEnd + 4) return false;
  if (rest[0] != '+' && rest[0] != '-') return false;
  if (!isDigit(rest[1]) || rest[2] != '.') return false;
  for (std::size_t i = 3; i < kMantissaEnd; ++i) {
    if (!isDigit(rest[i])) return false;
  }
  if (rest[kMantissaEnd] != 'e') return false;
  const char exponentSign = rest[kMantissaEnd + 1];
  if (exponentSign != '+' && exponentSign != '-') return false;
  std::string_view exponent = rest.substr(kMantissaEnd + 2);
  const int value = takeNumber(exponent, 3);
  const std::size_t digits = rest.size() - kMantissaEnd - 2 - exponent.size();
  if (digits < 2 || (digits == 3) != (value >= 100)) return false;
  isZero = rest[1] == '0';
  if (isZero && (rest.substr(3, kMantissaEnd - 3).find_first_not_of('0') !=
                     std::string_view::npos ||
                 exponentSign != '+' || value != 0)) {
    return false;
  }
  rest.remove_prefix(kMantissaEnd + 2 + digits);
  return true;
}

// A root line; a root whose parts are both zero is never listed.
bool takeRootLine(std::string_view& rest) {
  bool realIsZero = false;
  bool imagIsZero = false;
  return takeRootPart(rest, realIsZero) && take(rest, " ") &&
         takeRootPart(rest, imagIsZero) && take(rest, "I\n") &&
         !(realIsZero && imagIsZero);
}

// After a prompt for a number: true when the read failed, which ends the run
// with status 1.
bool endedByFailedRead(const Run& run, std::string_view& rest) {
  const std::string_view message = errorMessage(rest);
  if (message != kEndOfInput && message != kNotANumber &&
      message != kOutOfRange) {
    return false;
  }
  takeFinalErrorLine(run, rest);
  require(run, run.status == 1, "status 1 after a failed read");
  return true;
}

// Reads the output in the order the dialogue writes it and checks the status
// against the way the run ended.
void checkTranscript(const Run& run) {
  std::string_view rest = run.output;
  require(run, take(rest, kOrderPrompt), "starts with the order prompt");

  if (const std::string_view message = errorMessage(rest); !message.empty()) {
    require(run,
            message == kEndOfInput || message == kNotWholeNumber ||
                (message.starts_with(kInvalidOrder) &&
                 isRejectedOrder(message.substr(kInvalidOrder.size()))),
            "an order error has a known message");
    takeFinalErrorLine(run, rest);
    require(run, run.status == 1, "status 1 after an order error");
    return;
  }

  require(run, take(rest, kCoefficientsHeader), "coefficients header");
  // The first coefficient prompt tells the order.
  std::string_view firstPrompt = rest;
  const int n = take(firstPrompt, "C[") ? takeNumber(firstPrompt, 2) : -1;
  require(run, n >= 1 && n <= kMaxOrder, "an order from 1 to 20");
  for (int k = n; k >= 0; --k) {
    require(run, take(rest, coefficientPrompt(k)),
            "coefficient prompts from C[n] down to C[0]");
    if (k == n && errorMessage(rest) == kHighestZero) {
      takeFinalErrorLine(run, rest);
      require(run, run.status == 0,
              "status 0 after a zero highest coefficient");
      return;
    }
    if (endedByFailedRead(run, rest)) return;
  }

  if (const std::string_view message = errorMessage(rest);
      message == kLowestZero || message == kMonicOverflow) {
    takeFinalErrorLine(run, rest);
    require(run, run.status == (message == kLowestZero ? 0 : 1),
            "status 0 after a zero constant term, 1 after an overflow");
    return;
  }

  while (errorMessage(rest) == kConvergenceFailure) {
    require(run, n >= 3, "only orders 3 and up reach the recovery prompts");
    rest.remove_prefix(rest.find('\n') + 1);
    require(run, take(rest, kRPrompt), "prompt for r");
    if (endedByFailedRead(run, rest)) return;
    require(run, take(rest, kSPrompt), "prompt for s");
    if (endedByFailedRead(run, rest)) return;
    if (rest.empty()) {
      require(run, run.status == 1, "status 1 when the person ends the run");
      return;
    }
  }

  require(run, take(rest, "\nRoots ("), "an empty line, then the roots");
  const int found = takeNumber(rest, 2);
  require(run, found >= 0 && take(rest, " found):\n"), "roots header");
  require(run, found <= n, "no more roots found than the order");
  int lines = 0;
  while (!rest.empty()) {
    require(run, takeRootLine(rest), "a root line in the root format");
    ++lines;
  }
  require(run, lines <= found, "no more root lines than roots found");
  require(run, run.status == 0, "status 0 after the roots");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::istringstream in(input);
  std::ostringstream out;
  const int status = polyroots::runDialogue(in, out);
  const Run run{input, out.str(), status};
  require(run, status == 0 || status == 1, "exit status 0 or 1");
  checkTranscript(run);
  return 0;
}
