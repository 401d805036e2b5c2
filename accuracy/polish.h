// Newton refinement of the roots that their inclusion disks isolate.
#pragma once

#include <complex>
#include <span>
#include <vector>

#include "accuracy/inclusion_disks.h"

namespace polyroots {

// Roots and their disks after polishing.
struct PolishedRoots {
  std::vector<std::complex<double>> roots;
  InclusionDisks disks;
};

// Refines each root of the polynomial (coefficients highest order first)
// by Newton steps on the polynomial with exactly these coefficients,
// evaluated in the extended format. A refined root replaces the found one
// only where it is proven closer to the true root nearest the found one:
// its disk holds exactly one root, and either the disk around the found
// root that holds it misses every other disk of the refined roots, or the
// found root's own disk holds exactly one root and the refined root's disk
// misses every other disk of the found roots; and its step is more than
// twice its radius. Roots whose disks form groups are kept as found. A
// complex pair that the root finder gave as exact conjugates stays so, and
// a real root stays real. The disks are valid for the roots returned.
// Where every step is proven by the disks of the refined roots, those are
// the disks, computed once: the radius of a root that stayed then reflects
// the others' new places, about as large as unpolished. Otherwise the disks
// of the found roots decide, and no radius exceeds its unpolished one. On
// up to threads threads, with the same roots and disks, bit for bit, for
// every count.
PolishedRoots polishRoots(std::span<const double> coefficients,
                          std::span<const std::complex<double>> roots,
                          int threads = 1);

}  // namespace polyroots
