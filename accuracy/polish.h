// Newton refinement of the roots that their inclusion disks isolate.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "inclusion_disks.h"

namespace polyroots {

// Roots and their disks after polishing.
struct PolishedRoots {
  std::vector<std::complex<double>> roots;
  InclusionDisks disks;
};

// Refines each root of the polynomial (coefficients highest order first)
// whose inclusion disk holds exactly one root, by Newton steps on the
// polynomial with exactly these coefficients, evaluated in the extended
// format. A refined root replaces the found one only where it is proven at
// least as close to the true root: its disk misses every other disk of the
// found roots and its step is more than twice its radius. Roots in groups
// are kept as found. A complex pair that the root
// finder gave as exact conjugates stays so, and a real root stays real. No
// radius of the result exceeds the radius of the same root unpolished, and
// the disks are valid for the roots returned. On up to threads threads, with
// the same roots and disks, bit for bit, for every count.
PolishedRoots polishRoots(std::span<const double> coefficients,
                          std::span<const std::complex<double>> roots,
                          int threads = 1);

}  // namespace polyroots
