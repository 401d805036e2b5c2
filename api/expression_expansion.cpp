// expandExpression and solveExpression: the tree of an expression multiplied
// out into coefficients, in doubles, and solved.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "api/expression_parser.h"
#include "base/arithmetic_environment.h"
#include "base/extended.h"
#include "polyroots/polyroots.h"

namespace polyroots {

namespace {

// A polynomial lowest order first, as the products index it.
using Ascending = std::vector<double>;

// Each coefficient of the product summed in Extended and rounded once. Only
// the non-zero coefficients of the first factor are walked, so that a power
// of x, or a sparse sum of them, multiplies in time proportional to the
// other factor's length.
Ascending product(const Ascending& a, const Ascending& b) {
  std::vector<Extended> sums(a.size() + b.size() - 1, Extended(0));
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == 0.0) continue;
    const Extended ai = a[i];
    for (std::size_t j = 0; j < b.size(); ++j) {
      sums[i + j] = sums[i + j] + ai * b[j];
    }
  }
  Ascending c(sums.size());
  for (std::size_t k = 0; k < c.size(); ++k) c[k] = toDouble(sums[k]);
  return c;
}

// The sparser factor first, which product walks.
Ascending sparseFirstProduct(const Ascending& a, const Ascending& b) {
  const auto nonZero = [](const Ascending& p) {
    return std::count_if(p.begin(), p.end(), [](double c) { return c != 0.0; });
  };
  return nonZero(a) <= nonZero(b) ? product(a, b) : product(b, a);
}

// By squaring: the exponent's bits from the highest.
Ascending power(const Ascending& base, long long exponent) {
  Ascending result{1.0};
  for (int bit = 62; bit >= 0; --bit) {
    if (result.size() > 1 || result[0] != 1.0) {
      result = sparseFirstProduct(result, result);
    }
    if ((exponent >> bit) & 1) result = sparseFirstProduct(result, base);
  }
  return result;
}

// a + sign b, each coefficient rounded once.
Ascending sum(Ascending a, const Ascending& b, double sign) {
  if (a.size() < b.size()) a.resize(b.size(), 0.0);
  for (std::size_t k = 0; k < b.size(); ++k) a[k] = a[k] + sign * b[k];
  return a;
}

struct Failure {
  Reason reason;
  std::string message;
};

// The nodes in order, each from its children before it.
std::vector<Ascending> expanded(const std::vector<ExpressionNode>& nodes) {
  std::vector<Ascending> values(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const ExpressionNode& node = nodes[i];
    using Kind = ExpressionNode::Kind;
    switch (node.kind) {
      case Kind::number: {
        // strtod rounds to nearest; the word is digits, a point and an
        // exponent only, so it reads all of it.
        const double value =
            std::strtod(std::string(node.word).c_str(), nullptr);
        if (!std::isfinite(value)) {
          throw Failure{Reason::infinite, "Number out of range at position " +
                                              std::to_string(node.position) +
                                              ": \"" + std::string(node.word) +
                                              "\"."};
        }
        values[i] = {value};
        break;
      }
      case Kind::variable:
        values[i] = {0.0, 1.0};
        break;
      case Kind::negation:
        values[i] = sum({0.0}, values[node.left], -1.0);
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
    if (node.left >= 0) Ascending().swap(values[node.left]);
    if (node.right >= 0) Ascending().swap(values[node.right]);
  }
  return values;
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
    Ascending p = std::move(expanded(parsed.nodes).back());
    while (p.size() > 1 && p.back() == 0.0) p.pop_back();
    expansion.coefficients.assign(p.rbegin(), p.rend());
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
  return solve(expansion.coefficients, options);
}

}  // namespace polyroots
