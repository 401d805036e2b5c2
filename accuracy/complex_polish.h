// Newton refinement of the roots that their inclusion disks isolate, for a
// polynomial with complex coefficients.
#pragma once

#include <complex>
#include <span>

#include "accuracy/polish.h"

namespace polyroots {

// Refines each root by Newton steps on
// the polynomial with exactly these complex coefficients (highest order
// first), evaluated in the extended format, keeping the iterate with the
// least bound on |p|. A refined root replaces the found one only where it
// is proven closer to the true root nearest the found one: among the disks
// of the refined roots its disk holds exactly one root, the disk around the
// found root that holds it misses every other disk, and its step is more
// than twice its radius. The disks returned are those of the roots
// returned. On up to threads threads, the same bit for bit for every count.
PolishedRoots polishComplexRoots(
    std::span<const std::complex<double>> coefficients,
    std::span<const std::complex<double>> roots, int threads = 1);

}  // namespace polyroots
