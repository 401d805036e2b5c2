// What both pictures draw alike: text, a plane mapped onto a box of the
// canvas, and the frame around it with ticks and labels.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "picture/window_span.h"
#include "polyroots/picture.h"

namespace polyroots {

// A rectangle on the canvas, y downwards.
struct Box {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;

  double right() const { return left + width; }
  double bottom() const { return top + height; }
  bool overlaps(const Box& other) const {
    return left < other.right() && other.left < right() &&
           top < other.bottom() && other.top < bottom();
  }
  bool inside(const Box& other) const {
    return left >= other.left && right() <= other.right() && top >= other.top &&
           bottom() <= other.bottom();
  }
};

// A window of the plane shown in a box of the canvas.
struct PlaneView {
  Window window;
  Box box;

  double x(double re) const {
    return box.left + shareOfWay(re, window.xmin, window.xmax) * box.width;
  }
  double y(double im) const {
    return box.top + shareOfWay(im, window.ymax, window.ymin) * box.height;
  }
  // Pixels per unit of the plane.
  double scale() const {
    const double across = window.xmax - window.xmin;
    if (std::isfinite(across)) return box.width / across;
    return box.width / 2 / (window.xmax / 2 - window.xmin / 2);
  }
};

// The font sizes, in pixels of a PNG (points of a vector picture).
inline constexpr double kTitleSize = 18;
inline constexpr double kTextSize = 13;

void selectFont(cairo_t* cr, double size, bool bold = false);
double textWidth(cairo_t* cr, const std::string& text);

// Where a text stands against its point.
enum class Anchor { left, centre, right };
// Draws the text with its baseline at y.
void drawText(cairo_t* cr, const std::string& text, double x, double y,
              Anchor anchor = Anchor::left);

// Round tick values from lo to hi, 1, 2 or 5 times a power of ten apart, and
// about count of them.
struct Ticks {
  std::vector<double> values;
  double step = 0;
};
Ticks niceTicks(double lo, double hi, int count);

// A tick's label with as many digits as the step needs: "0.25", "-3",
// "1.0002e+06", and "0" for zero.
std::string tickLabel(double value, double step);

// The frame around the view's box, with ticks on all four sides, labels on
// the left and the bottom (never closer than their own width), and "Re" and
// "Im" beside them.
void drawFrame(cairo_t* cr, const PlaneView& view);

}  // namespace polyroots
