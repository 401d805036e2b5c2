// Why exact coefficients cannot be solved or counted, in the words of the
// double solve: an order below 1, a highest coefficient of 0, a double that
// is no number or infinite; and an outcome that says so.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "polyroots/polyroots.h"

namespace polyroots {

struct Rejection {
  Reason reason = Reason::none;
  std::string message;
};

// An outcome (ExactSolution, RootCount) that is not solved, and why.
template <typename Outcome>
Outcome rejected(Status status, Reason reason, std::string message) {
  Outcome outcome;
  outcome.status = status;
  outcome.reason = reason;
  outcome.message = std::move(message);
  return outcome;
}
template <typename Outcome>
Outcome rejected(Rejection why) {
  return rejected<Outcome>(Status::invalidInput, why.reason,
                           std::move(why.message));
}

// Where count coefficients, the highest 0 or not, make no order of at least
// 1 with a highest coefficient that is not 0.
std::optional<Rejection> orderRejection(std::size_t count, bool highestIsZero);

// Where, of two coefficients or more, one is no number or is infinite.
std::optional<Rejection> valueRejection(std::span<const double> coefficients);
std::optional<Rejection> valueRejection(
    std::span<const std::complex<double>> coefficients);

}  // namespace polyroots
