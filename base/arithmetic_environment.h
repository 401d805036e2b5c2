// The floating-point environment the root finder and its bounds are written
// for, held for the lifetime of a guard.
#pragma once

#include <cfenv>
#include <cstdint>

namespace polyroots {

// Sets the default environment on construction and gives the caller's back,
// status flags included, on destruction, so every way out of a scope
// restores it, an exception included. The default environment rounds to
// nearest, masks every exception and keeps subnormal numbers; on x86 it also
// sets the x87 unit's precision control to the 64-bit significand the
// extended format needs, whatever precision or rounding the caller's
// program chose.
class ArithmeticEnvironment {
 public:
  ArithmeticEnvironment();
  ~ArithmeticEnvironment();
  ArithmeticEnvironment(const ArithmeticEnvironment&) = delete;
  ArithmeticEnvironment& operator=(const ArithmeticEnvironment&) = delete;

 private:
#if defined(__x86_64__)
  // On x86-64 the whole environment the solve can change is the x87 control
  // and status words and the SSE control and status register: saving and
  // setting these few words costs far less than a whole saved environment.
  std::uint16_t callersControl_ = 0;
  std::uint16_t callersStatus_ = 0;
  std::uint32_t callersSse_ = 0;
#else
  std::fenv_t callers_;
#endif
};

}  // namespace polyroots
