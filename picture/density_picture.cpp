// The picture of a root density: shaded pixels, axes and a colour bar.
#include <algorithm>
#include <array>
#include <cmath>

#include "picture/canvas.h"
#include "picture/picture_file.h"
#include "polyroots/picture.h"

namespace polyroots {

namespace {

// Renders a root density as a PNG with a heading, one shaded pixel per cell, a frame and a colour
// bar. writeDensityPicture first finds the largest count, which fixes the logarithmic scale that
// both the pixels and the bar use, and lays out the canvas from the density's size. It then hands
// writePictureFile a callback that paints the background and the parts over it in order. Counts
// become colours through scaleOf and shade, and packed turns those into image pixels.
constexpr DensityOrigin kOrigin = kDensityOrigin;
constexpr int kBarGap = 24;
constexpr int kBarWidth = 18;
constexpr int kRightMargin = 80;  // the colour bar's labels
constexpr int kBottomMargin = 64;
constexpr int kMinimumWidth = 520;  // room for the title

// From one root (light) to the most (dark), lightness falling steadily so
// that the shades keep their order in grey too.
constexpr std::array<std::array<double, 3>, 5> kShades{{
    {1.00, 0.90, 0.55},
    {0.99, 0.68, 0.28},
    {0.89, 0.35, 0.20},
    {0.55, 0.10, 0.35},
    {0.10, 0.02, 0.20},
}};

// Blends linearly between the two neighbouring entries of kShades. For t = 0.6, at is 2.4, so
// entries 2 and 3 mix 60 to 40 and red is 0.89 * 0.6 + 0.55 * 0.4 = 0.754.
std::array<double, 3> shade(double t) {
  const double at = std::clamp(t, 0.0, 1.0) * (kShades.size() - 1);
  // Stops at the last entry but one, so that i + 1 stays in the table when t is 1; f is then 1 and
  // gives the last shade.
  const std::size_t i = std::min<std::size_t>(at, kShades.size() - 2);
  const double f = at - i;
  std::array<double, 3> colour;
  for (int c = 0; c < 3; ++c) {
    colour[c] = kShades[i][c] * (1 - f) + kShades[i + 1][c] * f;
  }
  return colour;
}

// Where a count lies on the logarithmic scale from 1 (0) to the most (1).
double scaleOf(std::uint64_t count, std::uint64_t most) {
  // The logarithm of 1 is 0 and cannot be divided by, so where no cell holds more than one root, a
  // single root gets the dark end. The count must be at least 1; drawCounts handles 0 itself.
  if (most <= 1) return 1;
  return std::log(static_cast<double>(count)) /
         std::log(static_cast<double>(most));
}

std::string withThousands(std::uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: 1234567 gets one
    // before the 2 and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// Puts red in the highest of the three bytes, as CAIRO_FORMAT_RGB24 expects: {0.99, 0.68, 0.28}
// becomes 252, 173, 71, or 0xfcad47. Each part must lie in 0 to 1, or it would spill into its
// neighbour's byte.
std::uint32_t packed(const std::array<double, 3>& colour) {
  std::uint32_t pixel = 0;
  for (const double c : colour) {
    pixel = pixel << 8 | static_cast<std::uint32_t>(std::lround(c * 255));
  }
  return pixel;
}

void drawCounts(cairo_t* cr, const RootDensity& density, std::uint64_t most) {
  cairo_surface_t* image = cairo_image_surface_create(
      CAIRO_FORMAT_RGB24, density.width(), density.height());
  // Cairo requires a flush before its pixels are touched directly and cairo_surface_mark_dirty
  // after, or it may paint stale contents.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  // Without memory for the image there are no pixels to set; painting it
  // then puts the canvas in the image's error state.
  for (int row = 0; data != nullptr && row < density.height(); ++row) {
    // The stride counts bytes and may exceed four times the width, so the row is found in bytes
    // before the cast.
    auto* line = reinterpret_cast<std::uint32_t*>(data + row * stride);
    for (int column = 0; column < density.width(); ++column) {
      const std::uint64_t count = density.count(column, row);
      line[column] =
          count == 0 ? 0xffffff : packed(shade(scaleOf(count, most)));
    }
  }
  cairo_surface_mark_dirty(image);
  cairo_set_source_surface(cr, image, kOrigin.column, kOrigin.row);
  // Keeps each cell's shade unblended with its neighbours if the image is resampled.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  // Drops only this function's reference; the context's source pattern holds its own.
  cairo_surface_destroy(image);
}

// The bar beside the density, from one root at its foot to the most at its
// top, labelled at the powers of ten.
void drawColourBar(cairo_t* cr, const Box& bar, std::uint64_t most) {
  for (int y = 0; y < bar.height; ++y) {
    // Samples each strip at its middle, counted from the top, so the dark end is uppermost.
    const auto colour = shade(1 - (y + 0.5) / bar.height);
    cairo_set_source_rgb(cr, colour[0], colour[1], colour[2]);
    cairo_rectangle(cr, bar.left, bar.top + y, bar.width, 1);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // The outline stays in the path with the label ticks until the one stroke after the last label.
  cairo_rectangle(cr, bar.left, bar.top, bar.width, bar.height);
  selectFont(cr, kTextSize);
  double lastY = bar.bottom() + 2 * kTextSize;  // the foot's label, 1, fits
  const auto label = [&](std::uint64_t count, double y) {
    cairo_move_to(cr, bar.right(), y);
    cairo_rel_line_to(cr, 4, 0);
    drawText(cr, withThousands(count), bar.right() + 7, y + kTextSize * 0.35);
    lastY = y;
  };
  for (std::uint64_t power = 1; power <= most; power *= 10) {
    const double y = bar.bottom() - scaleOf(power, most) * bar.height;
    // Skips a power too close to the label below it or to the top, where the largest count always
    // goes. With most = 1000 and a bar 300 high, 1, 10 and 100 stand 100 pixels apart and 1000 is
    // left to the top label.
    if (lastY - y >= kTextSize * 1.4 && y - bar.top >= kTextSize * 1.4) {
      label(power, y);
    }
    // Leaves before the next multiplication would pass most, which also keeps power from wrapping
    // around when most is near the 64-bit limit.
    if (power > most / 10) break;
  }
  label(most, bar.top);
  cairo_stroke(cr);
  drawText(cr, "roots", bar.left, bar.top - 8);
}

void drawHeading(cairo_t* cr, const RootDensity& density, int canvasWidth) {
  std::uint64_t inside = 0;
  for (int row = 0; row < density.height(); ++row) {
    for (int column = 0; column < density.width(); ++column) {
      inside += density.count(column, row);
    }
  }
  const std::uint64_t n = density.polynomials();
  cairo_set_source_rgb(cr, 0, 0, 0);
  selectFont(cr, kTitleSize, true);
  drawText(cr,
           "Roots of " + withThousands(n) +
               (n == 1 ? " polynomial" : " polynomials"),
           canvasWidth / 2.0, 26, Anchor::centre);
  selectFont(cr, kTextSize - 1);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  std::string note = withThousands(inside) +
                     " in the window, shaded by count "
                     "on a logarithmic scale";
  // The roots outside are mentioned only when there are some.
  if (density.outside() > 0) {
    note += "; " + withThousands(density.outside()) + " outside it";
  }
  drawText(cr, note, canvasWidth / 2.0, 46, Anchor::centre);
}

}  // namespace

std::string writeDensityPicture(const RootDensity& density,
                                const std::string& path) {
  return writeDensityPicture(density, path, {});
}

std::string writeDensityPicture(const RootDensity& density,
                                const std::string& path,
                                const TemporaryFileWatch& watch) {
  // A narrow density still gets a canvas wide enough for the heading, which is centred on the
  // canvas and not on the density.
  const int width =
      std::max(kMinimumWidth, kOrigin.column + density.width() + kBarGap +
                                  kBarWidth + kRightMargin);
  const int height = kOrigin.row + density.height() + kBottomMargin;
  std::uint64_t most = 0;
  for (int row = 0; row < density.height(); ++row) {
    for (int column = 0; column < density.width(); ++column) {
      most = std::max(most, density.count(column, row));
    }
  }
  // The box has the density's own size in pixels, so one cell covers one pixel and the frame's
  // ticks line up with the cells.
  const PlaneView view{.window = density.window(),
                       .box = {.left = double{kOrigin.column},
                               .top = double{kOrigin.row},
                               .width = double(density.width()),
                               .height = double(density.height())}};
  const Box bar{.left = view.box.right() + kBarGap,
                .top = view.box.top,
                .width = kBarWidth,
                .height = std::max(view.box.height, 60.0)};
  // Bar height is at least 60 so that a very short density still leaves room for labels; the bar
  // then reaches below the pixels.
  return writePictureFile(
      path, PictureFormat::png, width, height,
      [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        drawHeading(cr, density, width);
        drawCounts(cr, density, most);
        // The frame just outside the pixels, so that it
        // hides none.
        PlaneView frame = view;
        // A line one pixel wide centred half a pixel out covers just the pixel row or column next
        // to the density. Stretching the window over this larger box shifts a tick by half a pixel
        // at most.
        frame.box = {.left = view.box.left - 0.5,
                     .top = view.box.top - 0.5,
                     .width = view.box.width + 1,
                     .height = view.box.height + 1};
        drawFrame(cr, frame);
        // With no root in the window there is no scale to show, so the bar is left out.
        if (most > 0) drawColourBar(cr, bar, most);
      },
      watch);
}

}  // namespace polyroots
