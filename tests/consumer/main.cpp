// A program of a project that uses polyroots: solves x^3 - 6x^2 + 11x - 6
// and checks that it gets the roots 3, 2 and 1, in that order, exactly.
#include <polyroots/polyroots.h>

#include <complex>
#include <cstdio>
#include <cstring>

int main() {
  const double coefficients[] = {1, -6, 11, -6};
  const polyroots::Solution solution = polyroots::solve(coefficients);
  const std::complex<double> expected[] = {3, 2, 1};
  bool matches = solution.status == polyroots::Status::solved &&
                 solution.found == 3 && solution.roots.size() == 3;
  for (std::size_t j = 0; matches && j < 3; ++j) {
    matches = solution.roots[j] == expected[j];
  }
  if (!matches) {
    std::fprintf(stderr, "polyroots %s: x^3 - 6x^2 + 11x - 6 gave %d roots:",
                 polyroots::version(), solution.found);
    for (const std::complex<double>& root : solution.roots) {
      std::fprintf(stderr, " %a%+aI", root.real(), root.imag());
    }
    std::fprintf(stderr, " %s\n", solution.message.c_str());
    return 1;
  }
  // The header and the library come from the same build, and polyroots.h
  // brings the version macros.
#if !POLYROOTS_VERSION_AT_LEAST(1, 2, 0)
#error "polyroots.h gives no version 1.2.0 or later"
#endif
  if (std::strcmp(polyroots::version(), POLYROOTS_VERSION_STRING) != 0) {
    std::fprintf(stderr, "library %s, headers %s\n", polyroots::version(),
                 POLYROOTS_VERSION_STRING);
    return 1;
  }
  // The language standard it was compiled as, for the build scripts.
  std::printf("polyroots %s: roots 3, 2, 1 (C++ %ldL)\n", polyroots::version(),
              static_cast<long>(__cplusplus));
  return 0;
}
