// Fuzzes the library's solve directly, past every reader of text: the first
// byte picks the engine and the options, the second the order (mostly up to
// 24, and up to 340), and the rest the coefficients over the whole range of
// a double: zeros, subnormals, numbers near the overflow threshold and any
// mix of scales, or any eight bytes as they are, infinities and NaNs
// included. A short input is read again from its start until the order has
// its coefficients. The solve must keep the promises of its result: as many
// roots as the order, each finite unless marked beyond the double range,
// radii that are numbers and groups that hold their own count of roots, or
// no roots and a one-line message; and, where the input asks, the same bits
// from one thread as from three.
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "polyroots/polyroots.h"

namespace {

using polyroots::Engine;
using polyroots::Options;
using polyroots::Solution;
using polyroots::Status;

struct Case {
  std::vector<double> coefficients;
  Options options;
  bool compareThreads = false;
};

[[noreturn]] void fail(const Case& c, const Solution& s, const char* property) {
  std::fprintf(stderr,
               "Property failed: %s\nengine %d, bounds %d, polish %d, console "
               "%d, threads %d, restarts %d\ncoefficients:",
               property, static_cast<int>(c.options.engine), c.options.bounds,
               c.options.polish, c.options.consoleRules, c.options.threads,
               c.options.restarts);
  for (const double a : c.coefficients) std::fprintf(stderr, " %a", a);
  std::fprintf(stderr, "\nstatus %d, message \"%s\"\nroots:",
               static_cast<int>(s.status), s.message.c_str());
  for (const auto z : s.roots)
    std::fprintf(stderr, " (%a, %a)", z.real(), z.imag());
  std::fprintf(stderr, "\n");
  std::abort();
}

void require(const Case& c, const Solution& s, bool holds,
             const char* property) {
  if (!holds) fail(c, s, property);
}

// Bytes read in turn, from the start again once they run out; zeros where
// there are none.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t next() {
    if (bytes_.empty()) return 0;
    const std::uint8_t b = bytes_[at_];
    at_ = (at_ + 1) % bytes_.size();
    return b;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// One coefficient. The low three bits of its first byte pick the kind: 0 a
// zero (its sign from bit 3), 1 the next eight bytes as a double, otherwise
// (1 + m / 256) 2^e with m the next byte and e from the two after it, from
// -1074 (the least subnormal) to 1023 (near the overflow threshold), the
// sign from bit 3.
double coefficient(Bytes& bytes) {
  const std::uint8_t kind = bytes.next();
  const bool negative = kind & 8;
  switch (kind & 7) {
    case 0:
      return negative ? -0.0 : 0.0;
    case 1: {
      std::uint64_t bits = 0;
      for (int k = 0; k < 8; ++k) bits = bits << 8 | bytes.next();
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return value;
    }
    default: {
      const double m = 1 + bytes.next() / 256.0;
      const int high = bytes.next();
      const int e = (high << 8 | bytes.next()) % 2098 - 1074;
      const double value = std::ldexp(m, e);
      return negative ? -value : value;
    }
  }
}

// The first byte: the engine (bits 0-1: automatic, Bairstow's,
// Aberth-Ehrlich, automatic), bounds (bit 2), no polish (bit 3), the
// console's rules (bit 4), the threads (bits 5-6: 0, 1, 2 or 3), and
// whether to solve again on another count of threads and compare (bit 7).
// The restarts are the order's remainder by 4.
Case caseOf(const std::uint8_t* data, std::size_t size) {
  Case c;
  const std::uint8_t flags = size > 0 ? data[0] : 0;
  const std::uint8_t orderByte = size > 1 ? data[1] : 0;
  constexpr Engine kEngines[] = {Engine::automatic, Engine::bairstow,
                                 Engine::aberth, Engine::automatic};
  c.options.engine = kEngines[flags & 3];
  c.options.bounds = flags & 4;
  c.options.polish = !(flags & 8);
  c.options.consoleRules = flags & 16;
  c.options.threads = flags >> 5 & 3;
  c.compareThreads = flags & 128;
  const int order =
      orderByte < 192 ? 1 + orderByte % 24 : 25 + (orderByte - 192) * 5;
  c.options.restarts = order % 4;
  Bytes bytes(std::span(data, size).subspan(std::min<std::size_t>(size, 2)));
  for (int k = 0; k <= order; ++k) c.coefficients.push_back(coefficient(bytes));
  return c;
}

void checkSolution(const Case& c, const Solution& s) {
  const std::size_t n = c.coefficients.size() - 1;
  if (s.status != Status::solved) {
    require(c, s, s.roots.empty() && s.radii.empty() && s.clusters.empty(),
            "no roots when not solved");
    require(c, s,
            !s.message.empty() && s.message.find('\n') == std::string::npos,
            "a one-line message when not solved");
    return;
  }
  require(c, s, s.message.empty(), "no message when solved");
  require(c, s, s.roots.size() == n, "one root per order");
  require(c, s, s.beyondRange.size() == n, "beyondRange beside every root");
  require(c, s, s.engine == Engine::bairstow || s.engine == Engine::aberth,
          "the engine that solved");
  require(c, s, s.found >= 0 && s.found <= static_cast<int>(n),
          "found at most the order");
  for (std::size_t j = 0; j < n; ++j) {
    const std::complex<double> z = s.roots[j];
    require(c, s, !std::isnan(z.real()) && !std::isnan(z.imag()),
            "no root is not a number");
    require(c, s,
            s.beyondRange[j] ||
                (std::isfinite(z.real()) && std::isfinite(z.imag())),
            "a root that is not finite is beyond the double range");
  }
  if (!c.options.bounds) {
    require(c, s, s.radii.empty() && s.clusters.empty(),
            "no radii without bounds");
    return;
  }
  require(c, s, s.radii.size() == n && s.clusters.size() == n,
          "a radius and a group for every root");
  std::map<int, std::size_t> inGroupsOf;
  for (std::size_t j = 0; j < n; ++j) {
    require(c, s, s.radii[j] >= 0, "every radius a number, not negative");
    require(c, s, s.clusters[j] >= 1 && s.clusters[j] <= static_cast<int>(n),
            "every group of 1 to n disks");
    require(c, s, !s.beyondRange[j] || s.radii[j] == INFINITY,
            "a root beyond the range has an infinite radius");
    ++inGroupsOf[s.clusters[j]];
  }
  for (const auto& [size, count] : inGroupsOf) {
    require(c, s, count % size == 0, "groups of k disks come k at a time");
  }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameBits(const Solution& a, const Solution& b) {
  if (a.status != b.status || a.roots.size() != b.roots.size() ||
      a.radii != b.radii || a.clusters != b.clusters) {
    return false;
  }
  for (std::size_t j = 0; j < a.roots.size(); ++j) {
    if (!sameBits(a.roots[j].real(), b.roots[j].real()) ||
        !sameBits(a.roots[j].imag(), b.roots[j].imag())) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const Case c = caseOf(data, size);
  const Solution solution = polyroots::solve(c.coefficients, c.options);
  checkSolution(c, solution);
  if (c.compareThreads) {
    Options other = c.options;
    other.threads = c.options.threads == 3 ? 1 : 3;
    const Solution again = polyroots::solve(c.coefficients, other);
    require(c, again, sameBits(solution, again),
            "the same bits from every count of threads");
  }
  return 0;
}
