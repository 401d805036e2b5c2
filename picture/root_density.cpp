// Counting roots into the pixels of a window, and choosing the window.
#include <algorithm>
#include <cmath>
#include <limits>

#include "picture/window_span.h"
#include "polyroots/picture.h"

namespace polyroots {

namespace {

// The share of a sample left out on each side of each axis by the window
// that holds nearly all of it, and the margin added around that.
constexpr double kLeftOut = 0.001;
constexpr double kWindowMargin = 0.02;
constexpr double kLargest = std::numeric_limits<double>::max();

// The value below which about share of the sorted values lie.
double quantile(std::vector<double>& values, double share) {
  const auto k = static_cast<std::ptrdiff_t>(
      std::floor(share * static_cast<double>(values.size() - 1)));
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k];
}

}  // namespace

RootDensity::RootDensity(const Window& window, int width, int height)
    : window_(window),
      width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      counts_(static_cast<std::size_t>(width_) * height_) {}

std::optional<RootDensity::Pixel> RootDensity::pixelOf(
    std::complex<double> point) const {
  const double u =
      shareOfWay(point.real(), window_.xmin, window_.xmax) * width_;
  const double v =
      shareOfWay(point.imag(), window_.ymax, window_.ymin) * height_;
  // Also false for NaN.
  if (!(u >= 0 && u <= width_ && v >= 0 && v <= height_)) return std::nullopt;
  return Pixel{.column = std::min(static_cast<int>(u), width_ - 1),
               .row = std::min(static_cast<int>(v), height_ - 1)};
}

RootDensity::Tally::Tally(RootDensity& density)
    : density_(density), counts_(density.counts_.size()) {}

void RootDensity::Tally::add(std::span<const std::complex<double>> roots) {
  ++polynomials_;
  for (const std::complex<double> root : roots) {
    const std::optional<Pixel> pixel = density_.pixelOf(root);
    if (!pixel) {
      ++outside_;
      continue;
    }
    const std::size_t index =
        static_cast<std::size_t>(pixel->row) * density_.width_ + pixel->column;
    if (++counts_[index] == std::numeric_limits<std::uint16_t>::max()) {
      const std::lock_guard lock(density_.mutex_);
      density_.counts_[index] += counts_[index];
      counts_[index] = 0;
    }
  }
}

void RootDensity::add(Tally& tally) {
  const std::lock_guard lock(mutex_);
  for (std::size_t i = 0; i < counts_.size(); ++i) {
    counts_[i] += tally.counts_[i];
    tally.counts_[i] = 0;
  }
  outside_ += tally.outside_;
  polynomials_ += tally.polynomials_;
  tally.outside_ = 0;
  tally.polynomials_ = 0;
}

std::uint64_t RootDensity::count(int column, int row) const {
  return counts_[static_cast<std::size_t>(row) * width_ + column];
}

Window windowHoldingNearlyAll(std::span<const std::complex<double>> sample) {
  std::vector<double> re;
  std::vector<double> im;
  for (const std::complex<double> z : sample) {
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) continue;
    re.push_back(z.real());
    im.push_back(std::abs(z.imag()));
  }
  if (re.empty())
    return {.xmin = -1.25, .xmax = 1.25, .ymin = -1.25, .ymax = 1.25};
  const double xmin = quantile(re, kLeftOut);
  const double xmax = quantile(re, 1 - kLeftOut);
  // Imaginary parts come in pairs of opposite signs: their largest
  // magnitudes hold twice the share on one side.
  const double ymax = quantile(im, 1 - 2 * kLeftOut);
  double size = std::max(xmax - xmin, 2 * ymax);
  // Roots that all coincide: a window a fifth of their distance from zero.
  if (!(size > 0)) size = 0.2 * std::max(std::abs(xmin), std::abs(xmax));
  if (!(size > 0)) size = 1;
  // Neither side less than a tenth of the other, as for real roots only.
  double halfWidth =
      std::max(xmax - xmin, 0.1 * size) / 2 + kWindowMargin * size;
  double halfHeight = std::max(2 * ymax, 0.1 * size) / 2 + kWindowMargin * size;
  // Roots wider apart than the double range: the same in halves, and the
  // window up to the edges of the range.
  if (!std::isfinite(halfWidth) || !std::isfinite(halfHeight)) {
    const double half = std::max(xmax / 2 - xmin / 2, ymax);
    halfWidth =
        std::max(xmax / 2 - xmin / 2, 0.1 * half) + 2 * kWindowMargin * half;
    halfHeight = std::max(ymax, 0.1 * half) + 2 * kWindowMargin * half;
  }
  const double centre = xmin / 2 + xmax / 2;
  return {.xmin = std::max(centre - halfWidth, -kLargest),
          .xmax = std::min(centre + halfWidth, kLargest),
          .ymin = std::max(-halfHeight, -kLargest),
          .ymax = std::min(halfHeight, kLargest)};
}

Window windowWithSquarePixels(const Window& window, int width, int height) {
  double across = window.xmax - window.xmin;
  double up = window.ymax - window.ymin;
  const double aspect = static_cast<double>(width) / height;
  // A window wider than the double range: its half sides, widened to at
  // most the edges of the range.
  const bool halves =
      !std::isfinite(across * aspect) || !std::isfinite(up * aspect) ||
      !std::isfinite(across / aspect) || !std::isfinite(up / aspect);
  if (halves) {
    across = window.xmax / 2 - window.xmin / 2;
    up = window.ymax / 2 - window.ymin / 2;
  }
  Window wider = window;
  if (across < up * aspect) {
    const double centre = window.xmin / 2 + window.xmax / 2;
    const double half = halves ? up * aspect : up * aspect / 2;
    wider.xmin = std::max(centre - half, -kLargest);
    wider.xmax = std::min(centre + half, kLargest);
  } else {
    const double centre = window.ymin / 2 + window.ymax / 2;
    const double half = halves ? across / aspect : across / aspect / 2;
    wider.ymin = std::max(centre - half, -kLargest);
    wider.ymax = std::min(centre + half, kLargest);
  }
  return wider;
}

int heightForSquarePixels(const Window& window, int width) {
  double height =
      width * (window.ymax - window.ymin) / (window.xmax - window.xmin);
  if (!std::isfinite(height)) {
    height = width *
             ratioOfSpans(window.ymin, window.ymax, window.xmin, window.xmax);
  }
  if (!(height >= 1)) height = 1;  // also for a window of no width
  const int rounded = static_cast<int>(
      std::min(std::round(height), double{RootDensity::kMaxSide}));
  return rounded % 2 == 1 ? rounded : rounded - 1;
}

}  // namespace polyroots
