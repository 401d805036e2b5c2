// The names Python sees for the library's enumerations, in snake case, and
// the look-ups both ways.
#pragma once

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "polyroots/polyroots.h"

namespace polyroots::python {

// Ties each enumerator to the text Python uses for it, in constant lists of pairs that two
// templates scan from front to back. nameOf goes from value to text and valueNamed from text to
// value, so one list serves both directions and a new enumerator needs just one new entry.
// engineName builds on nameOf for results.
template <typename Enum>
using Names = std::initializer_list<std::pair<Enum, const char*>>;

constexpr Names<Status> kStatusNames = {
    {Status::solved, "solved"},
    {Status::invalidInput, "invalid_input"},
    {Status::noFactorFound, "no_factor_found"},
    {Status::stopped, "stopped"},
};

constexpr Names<Engine> kEngineNames = {
    {Engine::automatic, "auto"},
    {Engine::bairstow, "bairstow"},
    {Engine::aberth, "aberth"},
};

constexpr Names<Sort> kSortNames = {
    {Sort::engine, "engine"},
    {Sort::real, "real"},
    {Sort::magnitude, "magnitude"},
};

constexpr Names<Reason> kReasonNames = {
    {Reason::none, ""},
    {Reason::wrongOrder, "wrong_order"},
    {Reason::zeroHighestCoefficient, "zero_highest_coefficient"},
    {Reason::zeroConstantTerm, "zero_constant_term"},
    {Reason::notANumber, "not_a_number"},
    {Reason::infinite, "infinite"},
    {Reason::outOfRange, "out_of_range"},
    {Reason::invalidExpression, "invalid_expression"},
    {Reason::notReal, "not_real"},
};

template <typename Enum>
const char* nameOf(Enum value, Names<Enum> names) {
  for (const auto& [named, name] : names) {
    if (named == value) return name;
  }
  // Reached when an enumerator has no entry in its list, so a missing name shows as an error.
  throw std::logic_error("an enumerator without a name");
}

template <typename Enum>
std::optional<Enum> valueNamed(const std::string& name, Names<Enum> names) {
  for (const auto& [value, named] : names) {
    // Compares the characters exactly: "aberth" matches, "Aberth" gives nullopt.
    if (name == named) return value;
  }
  return std::nullopt;
}

// The engine as a result shows it: empty unless solved. Of a Solution or a
// Result.
template <typename Outcome>
std::string engineName(const Outcome& outcome) {
  // The engine's name is looked up only for a solved outcome, so an unsolved one never shows
  // "auto".
  return outcome.status == Status::solved ? nameOf(outcome.engine, kEngineNames)
                                          : "";
}

}  // namespace polyroots::python
