/*
 * Gives a scope the default floating-point environment, then restores the caller's.
 */
#include "arithmetic_environment.h"

namespace polyroots {

ArithmeticEnvironment::ArithmeticEnvironment() {
  // Saved before the reset overwrites it.
  std::fegetenv(&callers_);
  std::fesetenv(FE_DFL_ENV);
}

ArithmeticEnvironment::~ArithmeticEnvironment() { std::fesetenv(&callers_); }

}  // namespace polyroots
