// expandExactly and expandExactlyOverGaussians: each node of the tree from
// its operands, with FLINT's rational polynomials, one for a real value and
// a pair A + iB for a complex one; solveExactExpression and
// countExpressionRoots on the text of an expression, parsed and expanded so.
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
// numerators over the common denominator and of that denominator; complex
// coefficients have two parts, both over one denominator.
struct Size {
  double length = 0;
  double numeratorBits = 0;  // of the largest numerator
  double denominatorBits = 0;
  double parts = 1;  // of the coefficients that are not zero

  double bits() const {
    return parts * length * (numeratorBits + 1) + denominatorBits;
  }
};

Size sizeOf(const ExactPolynomial& p) {
  return {.length = static_cast<double>(fmpq_poly_length(p.get())),
          .numeratorBits = static_cast<double>(FLINT_ABS(_fmpz_vec_max_bits(
              fmpq_poly_numref(p.get()), fmpq_poly_length(p.get())))),
          .denominatorBits =
              static_cast<double>(fmpz_bits(fmpq_poly_denref(p.get())))};
}

// A polynomial with a part that is zero has the size of the other; else
// both parts are taken over the product of their denominators.
Size sizeOf(const GaussianRationalPolynomial& p) {
  if (p.imag.order() < 0) return sizeOf(p.real);
  if (p.real.order() < 0) return sizeOf(p.imag);
  const Size real = sizeOf(p.real);
  const Size imag = sizeOf(p.imag);
  return {.length = std::max(real.length, imag.length),
          .numeratorBits = std::max(real.numeratorBits + imag.denominatorBits,
                                    imag.numeratorBits + real.denominatorBits),
          .denominatorBits = real.denominatorBits + imag.denominatorBits,
          .parts = 2};
}

// Each part of a coefficient of a product is a sum of at most the shorter
// length's products of numerators, twice so many where both factors have
// two parts.
Size productSize(const Size& a, const Size& b) {
  const double terms =
      std::max(1.0, std::min(a.length, b.length)) * std::min(a.parts, b.parts);
  return {
      .length = a.length + b.length - 1,
      .numeratorBits = a.numeratorBits + b.numeratorBits + std::log2(terms) + 1,
      .denominatorBits = a.denominatorBits + b.denominatorBits,
      .parts = std::max(a.parts, b.parts)};
}

// A power as exponent products: the bound of the last, with the shorter
// length taken as the base's each time, which only overestimates.
Size powerSize(const Size& base, long long exponent) {
  const double e = static_cast<double>(exponent);
  const double terms = std::max(1.0, base.length) * base.parts;
  return {.length = e * (base.length - 1) + 1,
          .numeratorBits = e * (base.numeratorBits + std::log2(terms) + 1),
          .denominatorBits = e * base.denominatorBits,
          .parts = base.parts};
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

void readNumber(const ExpressionNode& node, fmpq_t number) {
  switch (readExactNumber(node.word, number)) {
    case WordError::none:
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

// The steps of the expansion on either kind of value: a real one is an
// ExactPolynomial, a complex one A + iB a GaussianRationalPolynomial.

void setNumber(ExactPolynomial& value, const ExpressionNode& node) {
  ExactNumber number;
  readNumber(node, number.get());
  fmpq_poly_set_fmpq(value.get(), number.get());
}

void setNumber(GaussianRationalPolynomial& value, const ExpressionNode& node) {
  setNumber(value.real, node);
}

void setImaginary(ExactPolynomial&, const ExpressionNode& node) {
  throw Failure{Reason::notReal, "Invalid expression" + atPosition(node) +
                                     "the exact expansion takes real "
                                     "numbers only."};
}

// The unit alone, or the number written before it, times i.
void setImaginary(GaussianRationalPolynomial& value,
                  const ExpressionNode& node) {
  if (node.word.empty()) {
    fmpq_poly_one(value.imag.get());
  } else {
    setNumber(value.imag, node);
  }
}

void setVariable(ExactPolynomial& value) {
  fmpq_poly_set_coeff_si(value.get(), 1, 1);
}

void setVariable(GaussianRationalPolynomial& value) { setVariable(value.real); }

void negate(ExactPolynomial& value, const ExactPolynomial& a) {
  fmpq_poly_neg(value.get(), a.get());
}

void negate(GaussianRationalPolynomial& value,
            const GaussianRationalPolynomial& a) {
  negate(value.real, a.real);
  negate(value.imag, a.imag);
}

void add(ExactPolynomial& value, const ExactPolynomial& a,
         const ExactPolynomial& b) {
  fmpq_poly_add(value.get(), a.get(), b.get());
}

void add(GaussianRationalPolynomial& value, const GaussianRationalPolynomial& a,
         const GaussianRationalPolynomial& b) {
  add(value.real, a.real, b.real);
  add(value.imag, a.imag, b.imag);
}

void subtract(ExactPolynomial& value, const ExactPolynomial& a,
              const ExactPolynomial& b) {
  fmpq_poly_sub(value.get(), a.get(), b.get());
}

void subtract(GaussianRationalPolynomial& value,
              const GaussianRationalPolynomial& a,
              const GaussianRationalPolynomial& b) {
  subtract(value.real, a.real, b.real);
  subtract(value.imag, a.imag, b.imag);
}

void multiply(ExactPolynomial& value, const ExactPolynomial& a,
              const ExactPolynomial& b) {
  fmpq_poly_mul(value.get(), a.get(), b.get());
}

// (A + iB)(C + iD) = (AC - BD) + i(AD + BC); value is neither factor.
void multiply(GaussianRationalPolynomial& value,
              const GaussianRationalPolynomial& a,
              const GaussianRationalPolynomial& b) {
  ExactPolynomial term;
  multiply(value.real, a.real, b.real);
  multiply(term, a.imag, b.imag);
  subtract(value.real, value.real, term);
  multiply(value.imag, a.real, b.imag);
  multiply(term, a.imag, b.real);
  add(value.imag, value.imag, term);
}

void raise(ExactPolynomial& value, const ExactPolynomial& base,
           long long exponent) {
  fmpq_poly_pow(value.get(), base.get(), static_cast<ulong>(exponent));
}

// By squaring, (A + iB)^2 = (A + B)(A - B) + 2iAB, the exponent's bits from
// the highest; a real base by FLINT's power alone.
void raise(GaussianRationalPolynomial& value,
           const GaussianRationalPolynomial& base, long long exponent) {
  if (base.isReal()) {
    raise(value.real, base.real, exponent);
    return;
  }
  fmpq_poly_one(value.real.get());
  if (exponent == 0) return;
  int bit = 62;
  while (((exponent >> bit) & 1) == 0) --bit;
  fmpq_poly_set(value.real.get(), base.real.get());
  fmpq_poly_set(value.imag.get(), base.imag.get());
  ExactPolynomial sum;
  ExactPolynomial difference;
  GaussianRationalPolynomial product;
  while (bit-- > 0) {
    add(sum, value.real, value.imag);
    subtract(difference, value.real, value.imag);
    multiply(product.imag, value.real, value.imag);
    fmpq_poly_scalar_mul_si(product.imag.get(), product.imag.get(), 2);
    multiply(product.real, sum, difference);
    std::swap(value, product);
    if (((exponent >> bit) & 1) != 0) {
      multiply(product, value, base);
      std::swap(value, product);
    }
  }
}

// The nodes in order, each from its operands before it; the last one is the
// whole expression.
template <typename Value>
Value expanded(std::span<const ExpressionNode> nodes) {
  std::vector<Value> values(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ExpressionNode& node = nodes[i];
    Value& value = values[i];
    const auto left = [&]() -> const Value& { return values[node.left]; };
    const auto right = [&]() -> const Value& { return values[node.right]; };
    using Kind = ExpressionNode::Kind;
    switch (node.kind) {
      case Kind::number:
        setNumber(value, node);
        break;
      case Kind::imaginary:
        setImaginary(value, node);
        break;
      case Kind::variable:
        setVariable(value);
        break;
      case Kind::negation:
        negate(value, left());
        break;
      case Kind::sum:
        add(value, left(), right());
        break;
      case Kind::difference:
        subtract(value, left(), right());
        break;
      case Kind::product:
        checkSize(productSize(sizeOf(left()), sizeOf(right())), node);
        multiply(value, left(), right());
        break;
      case Kind::power:
        checkSize(powerSize(sizeOf(left()), node.exponent), node);
        raise(value, left(), node.exponent);
        break;
    }
    // Every node is the operand of one other only, the last excepted.
    if (node.left >= 0) values[node.left] = Value();
    if (node.right >= 0) values[node.right] = Value();
  }
  return std::move(values.back());
}

// The expansion, or why there is none, as a reading of either kind.
template <typename Reading>
Reading expansionReading(std::span<const ExpressionNode> nodes) {
  Reading reading;
  try {
    reading.polynomial = expanded<decltype(Reading::polynomial)>(nodes);
  } catch (const Failure& failure) {
    reading.reason = failure.reason;
    reading.message = failure.message;
  }
  return reading;
}

}  // namespace

ExactReading expandExactly(std::span<const ExpressionNode> nodes) {
  return expansionReading<ExactReading>(nodes);
}

GaussianReading expandExactlyOverGaussians(
    std::span<const ExpressionNode> nodes) {
  return expansionReading<GaussianReading>(nodes);
}

namespace {

// The polynomial of an expression parsed and expanded exactly, or why not:
// a real expression in rationals, with no imaginary coefficients, and one
// with the imaginary unit over Q(i).
GaussianReading readExpression(std::string_view expression) {
  const ParsedExpression parsed = parseExpression(expression);
  if (!parsed.error.empty()) {
    GaussianReading reading;
    reading.reason = Reason::invalidExpression;
    reading.message = parsed.error;
    return reading;
  }
  if (parsed.complex) return expandExactlyOverGaussians(parsed.nodes);
  ExactReading real = expandExactly(parsed.nodes);
  GaussianReading reading;
  reading.polynomial.real = std::move(real.polynomial);
  reading.reason = real.reason;
  reading.message = std::move(real.message);
  return reading;
}

// The rejection of a reading that failed, as a solution or a count.
template <typename Result>
Result rejectedReading(GaussianReading& reading) {
  Result result;  // Status::invalidInput
  result.reason = reading.reason;
  result.message = std::move(reading.message);
  return result;
}

}  // namespace

ExactSolution solveExactExpression(std::string_view expression,
                                   const ExactOptions& options) {
  GaussianReading reading = readExpression(expression);
  if (reading.reason != Reason::none) {
    return rejectedReading<ExactSolution>(reading);
  }
  return solveExactPolynomial(reading.polynomial, options);
}

RootCount countExpressionRoots(std::string_view expression, Region region) {
  GaussianReading reading = readExpression(expression);
  if (reading.reason != Reason::none) {
    return rejectedReading<RootCount>(reading);
  }
  return countExactPolynomialRoots(reading.polynomial, region);
}

}  // namespace polyroots
