// expandExactly: each node of the tree from its operands, with FLINT's
// rational polynomials; solveExactExpression and countExpressionRoots on the
// text of an expression, parsed and expanded so.
#include "exact/exact_expansion.h"

#include <fmpq.h>
#include <fmpq_poly.h>
#include <fmpz_vec.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exact/exact_polynomial_solve.h"
#include "polyroots/exact.h"

namespace polyroots {

namespace {

struct Failure {
  Reason reason;
  std::string message;
};

std::string atPosition(const ExpressionNode& node) {
  return " at position " + std::to_string(node.position) + ": ";
}

// An upper bound on the bits of a polynomial's coefficients, of their
// numerators over the common denominator and of that denominator.
struct Size {
  double length = 0;
  double numeratorBits = 0;  // of the largest numerator
  double denominatorBits = 0;

  double bits() const { return length * (numeratorBits + 1) + denominatorBits; }
};

Size sizeOf(const ExactPolynomial& p) {
  return {.length = static_cast<double>(fmpq_poly_length(p.get())),
          .numeratorBits = static_cast<double>(FLINT_ABS(_fmpz_vec_max_bits(
              fmpq_poly_numref(p.get()), fmpq_poly_length(p.get())))),
          .denominatorBits =
              static_cast<double>(fmpz_bits(fmpq_poly_denref(p.get())))};
}

// Each coefficient of a product is a sum of at most the shorter length's
// products of numerators.
Size productSize(const Size& a, const Size& b) {
  const double terms = std::max(1.0, std::min(a.length, b.length));
  return {
      .length = a.length + b.length - 1,
      .numeratorBits = a.numeratorBits + b.numeratorBits + std::log2(terms) + 1,
      .denominatorBits = a.denominatorBits + b.denominatorBits};
}

// A power as exponent products: the bound of the last, with the shorter
// length taken as the base's each time, which only overestimates.
Size powerSize(const Size& base, long long exponent) {
  const double e = static_cast<double>(exponent);
  const double terms = std::max(1.0, base.length);
  return {.length = e * (base.length - 1) + 1,
          .numeratorBits = e * (base.numeratorBits + std::log2(terms) + 1),
          .denominatorBits = e * base.denominatorBits};
}

void checkSize(const Size& size, const ExpressionNode& node) {
  if (size.bits() > kMaxExpansionBits) {
    throw Failure{Reason::invalidExpression,
                  "Expression too large to expand exactly" + atPosition(node) +
                      "its coefficients would take more than " +
                      std::to_string(static_cast<long long>(kMaxExpansionBits) /
                                     8 / 1048576) +
                      " MB."};
  }
}

void readNumber(const ExpressionNode& node, ExactPolynomial& value) {
  ExactNumber number;
  switch (readExactNumber(node.word, number.get())) {
    case WordError::none:
      fmpq_poly_set_fmpq(value.get(), number.get());
      return;
    case WordError::zeroDenominator:
      throw Failure{Reason::notANumber, "Invalid expression" +
                                            atPosition(node) +
                                            "division by zero: \"" +
                                            std::string(node.word) + "\"."};
    case WordError::outOfRange:
      throw Failure{Reason::infinite, "Number out of range" + atPosition(node) +
                                          "\"" + std::string(node.word) +
                                          "\"."};
    case WordError::notANumber:
      break;
  }
  // The parser gives only words that read.
  throw Failure{Reason::notANumber, "Invalid expression" + atPosition(node) +
                                        "not a number: \"" +
                                        std::string(node.word) + "\"."};
}

ExactPolynomial expanded(std::span<const ExpressionNode> nodes) {
  std::vector<ExactPolynomial> values(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ExpressionNode& node = nodes[i];
    fmpq_poly_struct* value = values[i].get();
    const auto left = [&] { return values[node.left].get(); };
    const auto right = [&] { return values[node.right].get(); };
    using Kind = ExpressionNode::Kind;
    switch (node.kind) {
      case Kind::number:
        readNumber(node, values[i]);
        break;
      case Kind::imaginary:
        throw Failure{Reason::notReal, "Invalid expression" + atPosition(node) +
                                           "the exact expansion takes real "
                                           "numbers only."};
      case Kind::variable:
        fmpq_poly_set_coeff_si(value, 1, 1);
        break;
      case Kind::negation:
        fmpq_poly_neg(value, left());
        break;
      case Kind::sum:
        fmpq_poly_add(value, left(), right());
        break;
      case Kind::difference:
        fmpq_poly_sub(value, left(), right());
        break;
      case Kind::product:
        checkSize(
            productSize(sizeOf(values[node.left]), sizeOf(values[node.right])),
            node);
        fmpq_poly_mul(value, left(), right());
        break;
      case Kind::power:
        checkSize(powerSize(sizeOf(values[node.left]), node.exponent), node);
        fmpq_poly_pow(value, left(), static_cast<ulong>(node.exponent));
        break;
    }
    // Every node is the operand of one other only, the last excepted.
    if (node.left >= 0) values[node.left] = ExactPolynomial();
    if (node.right >= 0) values[node.right] = ExactPolynomial();
  }
  return std::move(values.back());
}

}  // namespace

ExactReading expandExactly(std::span<const ExpressionNode> nodes) {
  ExactReading reading;
  try {
    reading.polynomial = expanded(nodes);
  } catch (const Failure& failure) {
    reading.reason = failure.reason;
    reading.message = failure.message;
  }
  return reading;
}

namespace {

// The polynomial of an expression parsed and expanded exactly, or why not.
// The imaginary unit is refused before any number is read.
ExactReading readExpression(std::string_view expression) {
  const ParsedExpression parsed = parseExpression(expression);
  ExactReading reading;
  if (!parsed.error.empty()) {
    reading.reason = Reason::invalidExpression;
    reading.message = parsed.error;
  } else if (parsed.complex) {
    reading.reason = Reason::notReal;
    reading.message =
        "Expressions with the imaginary unit take no exact solve: the exact "
        "component expands real ones only.";
  } else {
    reading = expandExactly(parsed.nodes);
  }
  return reading;
}

// The rejection of a reading that failed, as a solution or a count.
template <typename Result>
Result rejectedReading(ExactReading& reading) {
  Result result;  // Status::invalidInput
  result.reason = reading.reason;
  result.message = std::move(reading.message);
  return result;
}

}  // namespace

ExactSolution solveExactExpression(std::string_view expression,
                                   const ExactOptions& options) {
  ExactReading reading = readExpression(expression);
  if (reading.reason != Reason::none) {
    return rejectedReading<ExactSolution>(reading);
  }
  return solveExactPolynomial(reading.polynomial, options);
}

RootCount countExpressionRoots(std::string_view expression, Region region) {
  ExactReading reading = readExpression(expression);
  if (reading.reason != Reason::none) {
    return rejectedReading<RootCount>(reading);
  }
  return countExactPolynomialRoots(reading.polynomial, region);
}

}  // namespace polyroots
