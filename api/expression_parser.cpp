// The recursive-descent parser of polynomial expressions: one function per
// rule of the grammar in expression_parser.h, each reading from the position
// where the last one stopped.
#include "api/expression_parser.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace polyroots {

namespace {

bool isDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// A failure deep in the parse, carried out to parseExpression.
struct SyntaxError {
  std::string message;
};

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedExpression parse() {
    ParsedExpression parsed;
    try {
      skipBlanks();
      const int root = expression();
      if (at_ < text_.size()) fail(expected("an operator or the end"));
      parsed.order = order_[root];
      parsed.complex = complex_;
      parsed.nodes = std::move(nodes_);
    } catch (const SyntaxError& error) {
      parsed.error = error.message;
    }
    return parsed;
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int depth_ = 0;
  bool complex_ = false;
  std::vector<ExpressionNode> nodes_;
  std::vector<long long> order_;  // by node: the highest order it reaches

  [[noreturn]] void fail(const std::string& why) const {
    throw SyntaxError{"Invalid expression at position " +
                      std::to_string(at_ + 1) + ": " + why + "."};
  }

  // What stands at the position, for a message: the character in quotes,
  // or "the end".
  std::string found() const {
    if (at_ >= text_.size()) return "the end";
    const unsigned char c = static_cast<unsigned char>(text_[at_]);
    if (c < 0x20 || c > 0x7e) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      return std::string("\"") + escape + '"';
    }
    return std::string("\"") + static_cast<char>(c) + '"';
  }

  std::string expected(const std::string& what) const {
    return "expected " + what + ", found " + found();
  }

  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  bool next(char c) const { return at_ < text_.size() && text_[at_] == c; }

  // Takes the character c and the blanks after it, if c comes next.
  bool take(char c) {
    if (!next(c)) return false;
    ++at_;
    skipBlanks();
    return true;
  }

  static long long capped(long long order) {
    return std::min(order, kMaxExpressionOrder + 1);
  }

  int add(ExpressionNode node, long long order) {
    if (order > kMaxExpressionOrder) {
      throw SyntaxError{"Invalid expression: its order reaches more than " +
                        std::to_string(kMaxExpressionOrder) +
                        ", the highest an expression may have."};
    }
    nodes_.push_back(node);
    order_.push_back(order);
    return static_cast<int>(nodes_.size()) - 1;
  }

  int binary(ExpressionNode::Kind kind, int left, int right,
             std::size_t position) {
    const long long order = kind == ExpressionNode::Kind::product
                                ? capped(order_[left] + order_[right])
                                : std::max(order_[left], order_[right]);
    return add({.kind = kind,
                .word = {},
                .position = position,
                .left = left,
                .right = right},
               order);
  }

  // Nesting of parentheses and signs is bounded, each level a few frames of
  // recursion.
  struct Nested {
    explicit Nested(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > kMaxExpressionDepth) {
        parser_.fail("nested deeper than " +
                     std::to_string(kMaxExpressionDepth) + " levels");
      }
    }
    ~Nested() { --parser_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    Parser& parser_;
  };

  int expression() {
    const Nested nested(*this);
    int left = term();
    for (;;) {
      const std::size_t position = at_ + 1;
      if (take('+')) {
        left = binary(ExpressionNode::Kind::sum, left, term(), position);
      } else if (take('-')) {
        left = binary(ExpressionNode::Kind::difference, left, term(), position);
      } else {
        return left;
      }
    }
  }

  bool startsFactor() const {
    return at_ < text_.size() &&
           (isDigit(text_[at_]) || text_[at_] == '.' || text_[at_] == '(' ||
            std::isalpha(static_cast<unsigned char>(text_[at_])) != 0);
  }

  int term() {
    int left = signedFactor();
    for (;;) {
      const std::size_t position = at_ + 1;
      if (take('*')) {
        left = binary(ExpressionNode::Kind::product, left, signedFactor(),
                      position);
      } else if (startsFactor()) {
        left = binary(ExpressionNode::Kind::product, left, factor(), position);
      } else {
        return left;
      }
    }
  }

  int signedFactor() {
    const std::size_t position = at_ + 1;
    if (take('+')) {
      const Nested nested(*this);
      return signedFactor();
    }
    if (take('-')) {
      const Nested nested(*this);
      const int operand = signedFactor();
      return add({.kind = ExpressionNode::Kind::negation,
                  .word = {},
                  .position = position,
                  .left = operand},
                 order_[operand]);
    }
    return factor();
  }

  int factor() {
    const int base = primary();
    const std::size_t position = at_ + 1;
    if (!take('^')) return base;
    const std::size_t start = at_;
    // The exponent exactly, as a constant's power holds it all (i^1000000
    // is 1, i^1000001 is i); only an order is capped.
    long long exponent = 0;
    bool tooLarge = false;
    while (at_ < text_.size() && isDigit(text_[at_])) {
      tooLarge = tooLarge || exponent > (kMaxExpressionExponent - 9) / 10;
      if (!tooLarge) exponent = exponent * 10 + (text_[at_] - '0');
      ++at_;
    }
    if (tooLarge) {
      const std::string digits(text_.substr(start, at_ - start));
      at_ = start;
      fail("a power is at most " + std::to_string(kMaxExpressionExponent) +
           ", found \"" + digits + "\"");
    }
    if (at_ == start || next('.') || next('e') || next('E')) {
      // What stands there, shown up to the next blank or operator.
      std::size_t end = start;
      if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) {
        ++end;
      }
      while (end < text_.size() &&
             (std::isalnum(static_cast<unsigned char>(text_[end])) != 0 ||
              text_[end] == '.')) {
        ++end;
      }
      at_ = start;
      fail("a power is a non-negative integer, found " +
           (end == start
                ? found()
                : '"' + std::string(text_.substr(start, end - start)) + '"'));
    }
    skipBlanks();
    const long long order =
        order_[base] == 0 ? 0
                          : capped(order_[base] *
                                   std::min(exponent, kMaxExpressionOrder + 1));
    return add({.kind = ExpressionNode::Kind::power,
                .word = {},
                .position = position,
                .left = base,
                .exponent = exponent},
               order);
  }

  int primary() {
    const std::size_t position = at_ + 1;
    if (take('(')) {
      const int inner = expression();
      if (!take(')')) fail(expected("\")\""));
      return inner;
    }
    if (at_ < text_.size() &&
        std::isalpha(static_cast<unsigned char>(text_[at_])) != 0) {
      if (text_[at_] == 'i' || text_[at_] == 'j')
        return imaginary(position, {});
      if (text_[at_] != 'x') fail(found() + " is not the variable x");
      ++at_;
      skipBlanks();
      return add({.kind = ExpressionNode::Kind::variable,
                  .word = {},
                  .position = position},
                 1);
    }
    return number();
  }

  // The imaginary unit at the position, times the number word where given.
  int imaginary(std::size_t position, std::string_view word) {
    ++at_;
    skipBlanks();
    complex_ = true;
    return add({.kind = ExpressionNode::Kind::imaginary,
                .word = word,
                .position = position},
               0);
  }

  // Digits, an optional point and digits, at least one digit in all, and an
  // exponent only where digits follow its e and sign: "2e" is 2 and a
  // letter that is no variable. Digits, "/" and digits, with no blank
  // between, are a rational.
  int number() {
    const std::size_t start = at_;
    std::size_t digits = 0;
    while (at_ < text_.size() && isDigit(text_[at_])) ++at_, ++digits;
    if (digits > 0 && next('/') && at_ + 1 < text_.size() &&
        isDigit(text_[at_ + 1])) {
      ++at_;
      while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
      return numberNode(start);
    }
    if (next('.')) {
      ++at_;
      while (at_ < text_.size() && isDigit(text_[at_])) ++at_, ++digits;
    }
    if (digits == 0) {
      at_ = start;
      fail(expected("a number, x or \"(\""));
    }
    if (next('e') || next('E')) {
      std::size_t end = at_ + 1;
      if (end < text_.size() && (text_[end] == '+' || text_[end] == '-')) {
        ++end;
      }
      if (end < text_.size() && isDigit(text_[end])) {
        at_ = end;
        while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
      }
    }
    return numberNode(start);
  }

  // The number word from start to the position, real or imaginary.
  int numberNode(std::size_t start) {
    const std::string_view word = text_.substr(start, at_ - start);
    if (next('i') || next('j')) return imaginary(start + 1, word);
    skipBlanks();
    return add({.kind = ExpressionNode::Kind::number,
                .word = word,
                .position = start + 1},
               0);
  }
};

}  // namespace

ParsedExpression parseExpression(std::string_view expression) {
  return Parser(expression).parse();
}

}  // namespace polyroots
