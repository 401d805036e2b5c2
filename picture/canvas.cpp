// What both pictures draw alike: text, the plane mapped onto a box, the frame
// with its ticks and labels.
#include "picture/canvas.h"

#include <cmath>
#include <cstdio>

namespace polyroots {

namespace {

// Draws a labelled coordinate frame on a cairo canvas, with the text and tick helpers it is built
// from. drawFrame selects the font, takes round values from niceTicks (for the bottom edge through
// bottomTicks, which thins them until the labels fit), maps them through the PlaneView and writes
// each with tickLabel. Text is measured in the font the context holds at that moment, so
// selectFont has to come before textWidth, drawText or bottomTicks.
constexpr double kTickLength = 6;
constexpr double kLabelGap = 6;  // between a tick and its label

// Ticks whose labels along the bottom leave room between them.
Ticks bottomTicks(cairo_t* cr, const PlaneView& view) {
  const Window& w = view.window;
  Ticks ticks;
  // Asks for fewer ticks until one step in pixels exceeds the widest label plus a gap on either
  // side. If even a count of 2 does not fit, its ticks are kept.
  for (int count = 8; count >= 2; --count) {
    ticks = niceTicks(w.xmin, w.xmax, count);
    double widest = 0;
    for (const double value : ticks.values) {
      widest = std::max(widest, textWidth(cr, tickLabel(value, ticks.step)));
    }
    if (ticks.step * view.scale() > widest + 2 * kLabelGap) break;
  }
  return ticks;
}

// Only adds a segment to the current path; it shows once the caller strokes.
void tick(cairo_t* cr, double x, double y, double dx, double dy) {
  cairo_move_to(cr, x, y);
  cairo_rel_line_to(cr, dx, dy);
}

}  // namespace

void selectFont(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(
      cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
      bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  return extents.x_advance;
}

void drawText(cairo_t* cr, const std::string& text, double x, double y,
              Anchor anchor) {
  const double width = textWidth(cr, text);
  if (anchor == Anchor::centre) x -= width / 2;
  if (anchor == Anchor::right) x -= width;
  cairo_move_to(cr, x, y);
  cairo_show_text(cr, text.c_str());
}

Ticks niceTicks(double lo, double hi, int count) {
  Ticks ticks;
  double rough = (hi - lo) / std::max(count, 1);
  // Across a window wider than the double range, in halves.
  if (!std::isfinite(rough)) rough = (hi / 2 - lo / 2) / std::max(count, 1) * 2;
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  ticks.step = power;
  // Takes the first multiple that reaches the rough step: 0 to 7 with count 8 gives rough 0.875,
  // power 0.1 and step 1, so the ticks are 0 to 7.
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    ticks.step = factor * power;
    if (ticks.step >= rough) break;
  }
  const double first = std::ceil(lo / ticks.step);
  const double last = std::floor(hi / ticks.step);
  // Multiplying whole numbers by the step keeps rounding from building up. The cap on k ends the
  // loop where first is so large that adding 1 no longer changes it.
  for (int k = 0; k <= 4 * count && first + k <= last; ++k) {
    ticks.values.push_back((first + k) * ticks.step);
  }
  return ticks;
}

std::string tickLabel(double value, double step) {
  if (std::abs(value) < step / 2) return "0";
  char text[32];
  const int stepExponent = static_cast<int>(std::floor(std::log10(step)));
  if (std::abs(value) < 1e5 && stepExponent >= -4) {
    std::snprintf(text, sizeof text, "%.*f", std::max(0, -stepExponent), value);
  } else {
    const int valueExponent =
        static_cast<int>(std::floor(std::log10(std::abs(value))));
    // Keeps the digits down to the step's own: 1000200 at step 200 has exponents 6 and 2, so four
    // decimals, 1.0002e+06.
    std::snprintf(text, sizeof text, "%.*e",
                  std::max(0, valueExponent - stepExponent), value);
  }
  return text;
}

void drawFrame(cairo_t* cr, const PlaneView& view) {
  const Box& box = view.box;
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_stroke(cr);

  selectFont(cr, kTextSize);
  const Ticks across = bottomTicks(cr, view);
  for (const double value : across.values) {
    const double x = view.x(value);
    tick(cr, x, box.bottom(), 0, kTickLength);
    tick(cr, x, box.top, 0, -kTickLength);
    drawText(cr, tickLabel(value, across.step), x,
             box.bottom() + kTickLength + kLabelGap + kTextSize,
             Anchor::centre);
  }
  const Window& w = view.window;
  // One label per three text heights, held between 2 and 8: a box 300 high gives 7.
  const int upCount =
      std::max(2, static_cast<int>(box.height / (3 * kTextSize)));
  const Ticks up = niceTicks(w.ymin, w.ymax, std::min(upCount, 8));
  double widest = 0;
  for (const double value : up.values) {
    const double y = view.y(value);
    tick(cr, box.left, y, -kTickLength, 0);
    tick(cr, box.right(), y, kTickLength, 0);
    const std::string label = tickLabel(value, up.step);
    widest = std::max(widest, textWidth(cr, label));
    drawText(cr, label, box.left - kTickLength - kLabelGap,
             y + kTextSize * 0.35, Anchor::right);
  }
  // Strokes the ticks of all four sides at once.
  cairo_stroke(cr);

  drawText(cr, "Re", box.left + box.width / 2,
           box.bottom() + kTickLength + 2 * kLabelGap + 2.2 * kTextSize,
           Anchor::centre);
  cairo_save(cr);
  // The widest label on the left decides how far out the turned "Im" stands.
  cairo_translate(cr, box.left - kTickLength - 2 * kLabelGap - widest,
                  box.top + box.height / 2);
  cairo_rotate(cr, -M_PI / 2);
  drawText(cr, "Im", 0, 0, Anchor::centre);
  cairo_restore(cr);
}

}  // namespace polyroots
