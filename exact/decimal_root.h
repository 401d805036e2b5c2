// A proven root as decimal text: each part to the digits asked for and two
// guard digits, and the radius of a disk around the printed value, rounded
// up, that holds the root.
#pragma once

#include <acb.h>
#include <flint/fmpz_poly.h>
#include <mag.h>

#include <string>

#include "exact/gaussian_polynomial.h"

namespace polyroots {

// A number in decimal: "-1.2340e-05", "3.000e+00"; no sign when not
// negative, at least two exponent digits.
struct PrintedRoot {
  std::string real;
  std::string imag;
  std::string radius;  // three digits, rounded up, such as "2.51e-102"
};

// The guard digits each part gets beyond those asked: rounding to the
// digits asked alone could move a part by 5 units of the last one asked.
inline constexpr int kGuardDigits = 2;

// The bits against the root's magnitude that a radius must reach for the
// printed root to hold digits correct significant digits: with the guard
// digits' rounding and a part printed as 0, the printed radius stays below
// 10^-digits times the root's magnitude.
long relativeBitsFor(int digits);

// The text of the root of f in the closed disk of the given radius around
// the exact point centre, each part to digits + kGuardDigits significant
// digits, rounded to nearest. A part no larger than the radius prints as 0.
// The printed radius bounds, from above, the radius plus the distance from
// the centre to the printed value. Where the printed value is itself a root
// of f inside the disk, checked exactly, it is that root and the radius is
// 0.
PrintedRoot printedRoot(const acb_t centre, const mag_t radius, int digits,
                        const GaussianView& f);

// A zero root: real and imaginary 0 to the digits, and radius 0.
PrintedRoot printedZero(int digits);

}  // namespace polyroots
