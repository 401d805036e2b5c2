// Checks on the answers typed at the dialogue's prompts. Each answer is one
// whitespace-delimited token.
#pragma once

#include <complex>
#include <string>

#include "polyroots/polyroots.h"

namespace polyroots {

// An optional + or - followed by decimal digits only.
bool isWholeNumber(const std::string& token);

// A whole number in plain decimal: no plus sign, no leading zeros, and a minus
// sign only when it is negative and not zero ("-007" gives "-7", "-0" gives
// "0"). Works for numbers of any size.
std::string plainDecimal(const std::string& wholeNumber);

// An optional sign, digits with an optional decimal point (at least one digit
// in all), and an optional exponent: e or E, an optional sign, and digits.
bool isDecimalNumber(const std::string& token);

// The double nearest to a decimal number accepted by isDecimalNumber; an
// infinity when its magnitude rounds beyond the largest finite double.
double decimalValue(const std::string& decimalNumber);

// True for a decimal number accepted by isDecimalNumber whose value no
// double holds where what was written says more than a double: an integer
// of digits alone beyond 2^53, or a number of more than 17 significant
// digits. A shorter decimal, such as 0.1 or 1e-400, is taken as meant by its
// nearest double. Words beyond the largest double are not numbers to the
// dialogue's rules and count as false here.
bool holdsMoreThanADouble(const std::string& decimalNumber);

// A number as the dialogue takes it: its finite value, or the reason and
// the message that reject it (Reason::notANumber, "Invalid input: not a
// number."; Reason::infinite, "Number out of range.").
struct NumberAnswer {
  double value = 0.0;
  Reason reason = Reason::none;
  std::string error;  // empty when the value stands
};
NumberAnswer parseNumber(const std::string& answer);

// A coefficient word outside the dialogue: a decimal number as
// isDecimalNumber takes it, or a complex number written with i or j for the
// imaginary unit: an imaginary part alone ("-3i", "2.5e-3j", "i", "-j"), or
// a real part followed by + or - and an imaginary part ("1+2i", "2.5-1e-3j",
// "1-i"); its value, each part the double nearest to it, with complex set
// where the word has an imaginary part (even "0i"), or the reason and
// message that reject it, as parseNumber gives them.
struct CoefficientAnswer {
  std::complex<double> value;
  bool complex = false;
  Reason reason = Reason::none;
  std::string error;  // empty when the value stands
};
CoefficientAnswer parseCoefficient(const std::string& word);

}  // namespace polyroots
