// polyroots pictures, drawn with Cairo: the roots of one polynomial with
// their proven disks, and the density of the roots of many polynomials.
//
//   #include <polyroots/picture.h>
//
//   polyroots::Options options;
//   options.bounds = true;  // the disks and their groups
//   const polyroots::Solution solution = polyroots::solve(coefficients,
//   options); const std::string error = polyroots::writeRootPicture(solution,
//   "roots.svg"); if (!error.empty()) report(error);
//
// The library polyroots::picture holds these and links Cairo; the root
// finder, polyroots::polyroots, needs neither. Installed, it is the
// package's component picture: find_package(polyroots CONFIG COMPONENTS
// picture), or pkg-config's polyroots-picture. Built where Cairo is missing
// (as for another processor), it still counts densities, and every picture
// it is asked for fails with a message saying so. Every function is
// reentrant.
#pragma once

#include <complex>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "polyroots/polyroots.h"

namespace polyroots {

enum class PictureFormat { svg, png, pdf };

// The format that a file name asks for by its extension: .svg, .png or .pdf,
// in any case. None for any other name.
std::optional<PictureFormat> pictureFormatOf(std::string_view path);

// A rectangle of the complex plane: real parts xmin to xmax, imaginary parts
// ymin to ymax.
struct Window {
  double xmin = 0;
  double xmax = 0;
  double ymin = 0;
  double ymax = 0;
};

// Told of the temporary file that a picture is written to before it takes
// its name: its path once it is made, and an empty path once it has taken
// the name or is removed; on the thread that writes. A program that removes
// the file where a signal ends it keeps the path in memory of its own.
using TemporaryFileWatch =
    std::function<void(const std::string& temporaryPath)>;

// Writes a picture of a solved polynomial's roots to the file at path, in the
// format of its extension. Each root is a mark; where the solution has radii,
// each finite disk larger than its mark is drawn as a circle, and the roots
// of a group of two or more overlapping disks share a colour and a shape,
// with the group's size beside them. The view holds every finite root and
// every finite disk (and the unit circle where that does not shrink the
// roots much), with the axes, their ticks and labels, and the unit circle.
// A title names the order and the engine that found the roots.
//
// The file is written whole or not at all: the picture goes to a new file in
// the same directory, which then replaces the one at path. Where path is a
// symbolic link, the picture replaces the file it leads to; a file replaced
// keeps its permissions, and one that may not be written is left as it is.
// Returns an empty string when written, otherwise one line saying why not,
// such as "Cannot write picture: out/roots.png: No such file or directory."
std::string writeRootPicture(const Solution& solution, const std::string& path);
std::string writeRootPicture(const Solution& solution, const std::string& path,
                             const TemporaryFileWatch& watch);

// How many roots fell into each pixel of a window: the density image of the
// roots of many polynomials. Pixels are equal rectangles, columns from xmin
// to xmax, rows from ymax at the top to ymin. Threads count at once, each
// into its own Tally, and add() sums a tally in; the sum is the same in
// whatever order and split the roots came.
class RootDensity {
 public:
  // The largest width and height, in pixels.
  static constexpr int kMaxSide = 16384;

  // A density of width by height pixels (each 1 to kMaxSide) over the
  // window, which must have xmin < xmax and ymin < ymax.
  RootDensity(const Window& window, int width, int height);
  RootDensity(const RootDensity&) = delete;
  RootDensity& operator=(const RootDensity&) = delete;

  // The pixel that holds a point: its column and row, or none for a point
  // outside the window (or not finite). A point on an edge between two
  // pixels goes to the one right of it or below it; the window's own edges
  // belong to it.
  struct Pixel {
    int column;
    int row;
  };
  std::optional<Pixel> pixelOf(std::complex<double> point) const;

  // One thread's counts. Each pixel takes 16 bits, half the size of the
  // density's own; a pixel that fills up moves its count into the density
  // at once.
  class Tally {
   public:
    explicit Tally(RootDensity& density);
    // Counts the roots of one polynomial.
    void add(std::span<const std::complex<double>> roots);

   private:
    friend class RootDensity;
    RootDensity& density_;
    std::vector<std::uint16_t> counts_;
    std::uint64_t outside_ = 0;
    std::uint64_t polynomials_ = 0;
  };
  // Adds the tally's counts in and empties it; any thread may call it.
  void add(Tally& tally);

  const Window& window() const { return window_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // After every tally is added: the roots in each pixel, those outside the
  // window, and the polynomials counted.
  std::uint64_t count(int column, int row) const;
  std::uint64_t outside() const { return outside_; }
  std::uint64_t polynomials() const { return polynomials_; }

 private:
  Window window_;
  int width_;
  int height_;
  std::mutex mutex_;
  std::vector<std::uint64_t> counts_;
  std::uint64_t outside_ = 0;
  std::uint64_t polynomials_ = 0;
};

// The smallest window holding nearly all of a sample of roots: on each axis
// from the 0.1% to the 99.9% quantile of the sample, widened by 2% on each
// side, and symmetric about the real axis, where the roots of a real
// polynomial lie in conjugate pairs. Non-finite roots are left out. Without
// finite roots, the window from -1.25 to 1.25 on both axes.
Window windowHoldingNearlyAll(std::span<const std::complex<double>> sample);

// The window widened about its centre, on one axis, until its pixels of a
// width by height image are square.
Window windowWithSquarePixels(const Window& window, int width, int height);

// The height of an image of the given width over the window in which pixels
// are square, rounded to an odd count, so that in a window symmetric about
// the real axis that axis runs through the middle of a row; at most
// RootDensity::kMaxSide.
int heightForSquarePixels(const Window& window, int width);

// Writes the density as a PNG image to the file at path: one pixel of the
// image for each of its pixels, shaded on a logarithmic scale from the
// lightest (one root) to the darkest (the most), white where there are
// none, with the axes, a colour bar, the count of polynomials and roots,
// and a note of the roots outside the window. Written whole or not at all,
// as writeRootPicture; the same result.
std::string writeDensityPicture(const RootDensity& density,
                                const std::string& path);
std::string writeDensityPicture(const RootDensity& density,
                                const std::string& path,
                                const TemporaryFileWatch& watch);

// Where writeDensityPicture puts the density's pixels in its image: the
// column and row of the image's pixel that shows the density's top-left one.
struct DensityOrigin {
  int column;
  int row;
};
inline constexpr DensityOrigin kDensityOrigin{.column = 100, .row = 64};

}  // namespace polyroots
