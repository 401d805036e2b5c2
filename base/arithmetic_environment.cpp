// The floating-point environment set for a solve and restored after it.
#include "base/arithmetic_environment.h"

namespace polyroots {

#if defined(__x86_64__)

namespace {

// Round to nearest, every exception masked, and on the x87 unit the 64-bit
// significand: the control words of the default environment.
constexpr std::uint16_t kDefaultX87Control = 0x037F;
constexpr std::uint32_t kDefaultSse = 0x1F80;
// The SSE register's exception flags: the caller's stay in place during the
// solve, and are given back exactly at its end.
constexpr std::uint32_t kSseFlags = 0x003F;
// The x87 status word's exception flags, stack fault and error summary.
constexpr std::uint16_t kX87Flags = 0x00FF;

std::uint16_t x87Status() {
  std::uint16_t word = 0;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word;
}

// The x87 environment image that fnstenv stores and fldenv loads: the
// control word first, the status word next, each in a 32-bit slot.
struct X87Environment {
  std::uint32_t control;
  std::uint32_t status;
  std::uint32_t rest[5];
};

}  // namespace

ArithmeticEnvironment::ArithmeticEnvironment() {
  __asm__ volatile("fnstcw %0" : "=m"(callersControl_));
  __asm__ volatile("stmxcsr %0" : "=m"(callersSse_));
  callersStatus_ = x87Status();
  // Loading a control word costs more than comparing it: a caller already
  // in the default environment, as most are, keeps its words as they are.
  if (callersControl_ != kDefaultX87Control) {
    const std::uint16_t control = kDefaultX87Control;
    __asm__ volatile("fldcw %0" : : "m"(control));
  }
  if ((callersSse_ & ~kSseFlags) != kDefaultSse) {
    const std::uint32_t sse = kDefaultSse | (callersSse_ & kSseFlags);
    __asm__ volatile("ldmxcsr %0" : : "m"(sse));
  }
}

ArithmeticEnvironment::~ArithmeticEnvironment() {
  std::uint32_t sse = 0;
  __asm__ volatile("stmxcsr %0" : "=m"(sse));
  if (sse != callersSse_) __asm__ volatile("ldmxcsr %0" : : "m"(callersSse_));
  const std::uint16_t flags = callersStatus_ & kX87Flags;
  const bool controlSet = callersControl_ != kDefaultX87Control;
  if ((x87Status() & kX87Flags) == flags) {
    if (controlSet) __asm__ volatile("fldcw %0" : : "m"(callersControl_));
  } else if (flags == 0) {
    __asm__ volatile("fnclex");
    if (controlSet) __asm__ volatile("fldcw %0" : : "m"(callersControl_));
  } else {
    // Flags are only loaded with the whole x87 environment.
    X87Environment environment;
    __asm__ volatile("fnstenv %0" : "=m"(environment));
    environment.control = callersControl_;
    environment.status =
        (environment.status & ~std::uint32_t{kX87Flags}) | flags;
    __asm__ volatile("fldenv %0" : : "m"(environment));
  }
}

#else

ArithmeticEnvironment::ArithmeticEnvironment() {
  std::fegetenv(&callers_);
  std::fesetenv(FE_DFL_ENV);
}

ArithmeticEnvironment::~ArithmeticEnvironment() { std::fesetenv(&callers_); }

#endif

}  // namespace polyroots
