// Roots compared bit for bit, as the console's output depends on them.
#pragma once

#include <bit>
#include <complex>
#include <cstdint>
#include <vector>

namespace polyroots::tests {

// Equal bit for bit, negative zeros and NaN payloads included.
inline bool sameRootBits(const std::vector<std::complex<double>>& a,
                         const std::vector<std::complex<double>>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t j = 0; j < a.size(); ++j) {
    if (std::bit_cast<std::uint64_t>(a[j].real()) !=
            std::bit_cast<std::uint64_t>(b[j].real()) ||
        std::bit_cast<std::uint64_t>(a[j].imag()) !=
            std::bit_cast<std::uint64_t>(b[j].imag())) {
      return false;
    }
  }
  return true;
}

}  // namespace polyroots::tests
