// A program of a project that draws with polyroots: the five fifth roots of
// unity with their disks, as an SVG picture into the file it is given.
#include <polyroots/picture.h>

#include <cstdio>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.svg\n", argv[0]);
    return 2;
  }
  const double coefficients[] = {1, 0, 0, 0, 0, -1};
  polyroots::Options options;
  options.bounds = true;
  const polyroots::Solution solution = polyroots::solve(coefficients, options);
  const std::string error = polyroots::writeRootPicture(solution, argv[1]);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::ostringstream picture;
  picture << std::ifstream(argv[1]).rdbuf();
  if (picture.str().find("<svg") == std::string::npos) {
    std::fprintf(stderr, "%s holds no SVG picture\n", argv[1]);
    return 1;
  }
  std::printf("polyroots %s: drew %zu roots into an SVG picture\n",
              polyroots::version(), solution.roots.size());
  return 0;
}
