// Polynomials in x written as expressions, read into a tree of sums,
// products and powers by a recursive-descent parser; expression_expansion.cpp
// turns the tree into coefficients.
//
//   expression := ["+" | "-"] term {("+" | "-") term}
//   term       := signed {["*"] factor}      juxtaposition multiplies too
//   signed     := ("+" | "-") signed | factor
//   factor     := primary ["^" digits]       a power binds tighter than a sign
//   primary    := number ["i" | "j"] | "i" | "j" | "x" | "(" expression ")"
//
// A number is written as a coefficient word is, without its sign: digits
// with an optional decimal point (at least one digit in all) and an optional
// exponent, e or E, an optional sign and digits; or a rational, digits, "/"
// and digits with no blank between ("1/3", which only the exact expansion
// takes); i or j right after it, or alone, is the imaginary unit, so that
// "1+2i" and "(x - i)" are complex. Spaces and tabs may stand between any
// two tokens. "-x^2" is -(x^2), "2x^3" is 2 (x^3), and "x^2^3" is an error
// rather than a guess at which power binds first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace polyroots {

// The highest order an expression may reach, counted from its powers and
// products before any cancellation: beyond it the expansion, whose products
// take time quadratic in the order, and the solve of what it gives would
// run for hours.
inline constexpr long long kMaxExpressionOrder = 100000;

// The largest exponent of a power: a constant's power may go far beyond
// the highest order (i^1000000 is 1), and every such exponent is held
// exactly.
inline constexpr long long kMaxExpressionExponent = 999999999999999999;

// Parentheses, and signs in a row, nest at most this deep, so that the
// parser's recursion stays far within any thread's stack.
inline constexpr int kMaxExpressionDepth = 256;

// One node of the tree: its children are indices of earlier nodes.
struct ExpressionNode {
  enum class Kind {
    number,
    imaginary,  // a number times the imaginary unit, or the unit alone
    variable,
    sum,
    difference,
    product,
    power,
    negation
  };
  Kind kind = Kind::number;
  std::string_view word;     // a number as written, empty for the unit
  std::size_t position = 0;  // of its first character, from 1
  int left = -1;             // the operand of a negation and a power
  int right = -1;
  long long exponent = 0;  // of a power
};

// The tree of an expression, its root the last node, and the highest order
// its terms can reach; or, where the expression is not a polynomial in x
// that can be expanded, a one-line message saying where and why, as in
// Invalid expression at position 4: expected a number, x or "(", found "*".
struct ParsedExpression {
  std::vector<ExpressionNode> nodes;
  long long order = 0;
  bool complex = false;  // a number with the imaginary unit appears
  std::string error;     // empty when parsed
};

// The tree of expression; the words of its numbers point into it.
ParsedExpression parseExpression(std::string_view expression);

}  // namespace polyroots
