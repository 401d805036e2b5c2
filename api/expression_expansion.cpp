// expandExpression and solveExpression: the tree of an expression multiplied
// out into coefficients, in doubles, real or complex, and solved.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "api/expression_parser.h"
#include "base/arithmetic_environment.h"
#include "base/extended.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

using Complex = std::complex<double>;

// A polynomial lowest order first, as the products index it, with real or
// complex coefficients.
template <typename T>
using Ascending = std::vector<T>;

// The sum of products that makes one coefficient of a product, in Extended.
struct RealSum {
  Extended sum = 0;
  void add(double a, double b) { sum = sum + Extended(a) * b; }
  double value() const { return toDouble(sum); }
};

// Each part summed in Extended, as the real sums are.
struct ComplexSum {
  Extended re = 0;
  Extended im = 0;
  void add(Complex a, Complex b) {
    re = re + Extended(a.real()) * b.real() - Extended(a.imag()) * b.imag();
    im = im + Extended(a.real()) * b.imag() + Extended(a.imag()) * b.real();
  }
  Complex value() const { return {toDouble(re), toDouble(im)}; }
};

template <typename T>
using SumOf =
    std::conditional_t<std::is_same_v<T, double>, RealSum, ComplexSum>;

// Each coefficient of the product summed in Extended and rounded once. Only
// the non-zero coefficients of the first factor are walked, so that a power
// of x, or a sparse sum of them, multiplies in time proportional to the
// other factor's length.
template <typename T>
Ascending<T> product(const Ascending<T>& a, const Ascending<T>& b) {
  std::vector<SumOf<T>> sums(a.size() + b.size() - 1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == T(0)) continue;
    for (std::size_t j = 0; j < b.size(); ++j) sums[i + j].add(a[i], b[j]);
  }
  Ascending<T> c(sums.size());
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = sums[k].value();
  return c;
}

// The sparser factor first, which product walks.
template <typename T>
Ascending<T> sparseFirstProduct(const Ascending<T>& a, const Ascending<T>& b) {
  const auto nonZero = [](const Ascending<T>& p) {
    return std::count_if(p.begin(), p.end(), [](T c) { return c != T(0); });
  };
  return nonZero(a) <= nonZero(b) ? product(a, b) : product(b, a);
}

// By squaring: the exponent's bits from the highest.
template <typename T>
Ascending<T> power(const Ascending<T>& base, long long exponent) {
  Ascending<T> result{T(1)};
  for (int bit = 62; bit >= 0; --bit) {
    if (result.size() > 1 || result[0] != T(1)) {
      result = sparseFirstProduct(result, result);
    }
    if ((exponent >> bit) & 1) result = sparseFirstProduct(result, base);
  }
  return result;
}

// a + sign b, each part of each coefficient rounded once.
template <typename T>
Ascending<T> sum(Ascending<T> a, const Ascending<T>& b, double sign) {
  if (a.size() < b.size()) a.resize(b.size(), T(0));
  for (std::size_t k = 0; k < b.size(); ++k) a[k] = a[k] + sign * b[k];
  return a;
}

struct Failure {
  Reason reason;
  std::string message;
};

// The double nearest to a number word of digits, a point and an exponent,
// all of which strtod reads, rounding to nearest. A rational is no double:
// the exact expansion takes it.
double numberValue(const ExpressionNode& node) {
  if (node.word.find('/') != std::string_view::npos) {
    throw Failure{Reason::invalidExpression,
                  "Invalid expression at position " +
                      std::to_string(node.position) + ": the rational \"" +
                      std::string(node.word) +
                      "\" is no double; an exact expansion takes it."};
  }
  const double value = std::strtod(std::string(node.word).c_str(), nullptr);
  if (!std::isfinite(value)) {
    throw Failure{Reason::infinite, "Number out of range at position " +
                                        std::to_string(node.position) + ": \"" +
                                        std::string(node.word) + "\"."};
  }
  return value;
}

// The nodes in order, each from its children before it; the last one is the
// whole expression.
template <typename T>
Ascending<T> expanded(const std::vector<ExpressionNode>& nodes) {
  std::vector<Ascending<T>> values(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ExpressionNode& node = nodes[i];
    using Kind = ExpressionNode::Kind;
    switch (node.kind) {
      case Kind::number:
        values[i] = {T(numberValue(node))};
        break;
      case Kind::imaginary:
        // Only complex expansions have imaginary numbers.
        if constexpr (std::is_same_v<T, Complex>) {
          values[i] = {Complex(0, node.word.empty() ? 1 : numberValue(node))};
        }
        break;
      case Kind::variable:
        values[i] = {T(0), T(1)};
        break;
      case Kind::negation:
        values[i] = sum(Ascending<T>{T(0)}, values[node.left], -1.0);
        break;
      case Kind::sum:
        values[i] = sum(values[node.left], values[node.right], 1.0);
        break;
      case Kind::difference:
        values[i] = sum(values[node.left], values[node.right], -1.0);
        break;
      case Kind::product:
        values[i] = sparseFirstProduct(values[node.left], values[node.right]);
        break;
      case Kind::power:
        values[i] = power(values[node.left], node.exponent);
        break;
    }
    // Every node is the operand of one other only, the last excepted.
    if (node.left >= 0) Ascending<T>().swap(values[node.left]);
    if (node.right >= 0) Ascending<T>().swap(values[node.right]);
  }
  Ascending<T> p = std::move(values.back());
  while (p.size() > 1 && p.back() == T(0)) p.pop_back();
  return p;
}

}  // namespace

Expansion expandExpression(std::string_view expression) {
  const ArithmeticEnvironment environment;
  Expansion expansion;
  const ParsedExpression parsed = parseExpression(expression);
  if (!parsed.error.empty()) {
    expansion.reason = Reason::invalidExpression;
    expansion.message = parsed.error;
    return expansion;
  }
  try {
    if (parsed.complex) {
      const Ascending<Complex> p = expanded<Complex>(parsed.nodes);
      expansion.complexCoefficients.assign(p.rbegin(), p.rend());
    } else {
      const Ascending<double> p = expanded<double>(parsed.nodes);
      expansion.coefficients.assign(p.rbegin(), p.rend());
    }
  } catch (const Failure& failure) {
    expansion.reason = failure.reason;
    expansion.message = failure.message;
  }
  return expansion;
}

Solution solveExpression(std::string_view expression) {
  return solveExpression(expression, Options{});
}

Solution solveExpression(std::string_view expression, const Options& options) {
  Expansion expansion = expandExpression(expression);
  if (expansion.reason != Reason::none) {
    Solution rejected;  // Status::invalidInput
    rejected.reason = expansion.reason;
    rejected.message = std::move(expansion.message);
    return rejected;
  }
  if (!expansion.complexCoefficients.empty()) {
    return solve(expansion.complexCoefficients, options);
  }
  return solve(expansion.coefficients, options);
}

}  // namespace polyroots
