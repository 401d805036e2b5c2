// The picture of one polynomial's roots.
#include <algorithm>
#include <cmath>

#include "picture/canvas.h"
#include "picture/picture_file.h"
#include "picture/root_plot_layout.h"
#include "polyroots/picture.h"

namespace polyroots {

namespace {

void setStyleColour(cairo_t* cr, const MarkStyle& style, double alpha = 1) {
  cairo_set_source_rgba(cr, style.red, style.green, style.blue, alpha);
}

// The mark's outline, centred on x, y, about as large as a circle of the
// mark's radius.
void markPath(cairo_t* cr, MarkStyle::Shape shape, double x, double y) {
  const double r = kMarkRadius;
  switch (shape) {
    case MarkStyle::Shape::circle:
      // Without a new sub-path the arc would be joined to the current point by a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      break;
    case MarkStyle::Shape::square:
      // A side of 1.8 r gives an area of 3.24 r², close to the circle's 3.14 r².
      cairo_rectangle(cr, x - 0.9 * r, y - 0.9 * r, 1.8 * r, 1.8 * r);
      break;
    case MarkStyle::Shape::triangle:
    case MarkStyle::Shape::downTriangle: {
      // With y growing downwards, 1 puts the tip above the centre and -1 mirrors the triangle.
      const double up = shape == MarkStyle::Shape::triangle ? 1 : -1;
      cairo_move_to(cr, x, y - 1.2 * r * up);
      cairo_line_to(cr, x + 1.1 * r, y + 0.8 * r * up);
      cairo_line_to(cr, x - 1.1 * r, y + 0.8 * r * up);
      cairo_close_path(cr);
      break;
    }
    case MarkStyle::Shape::diamond:
      cairo_move_to(cr, x, y - 1.25 * r);
      cairo_line_to(cr, x + 1.25 * r, y);
      cairo_line_to(cr, x, y + 1.25 * r);
      cairo_line_to(cr, x - 1.25 * r, y);
      cairo_close_path(cr);
      break;
  }
}

// Guides further than this many times the box's larger side from it are
// left out: drawn, their cost grows with the zoom (a circle is stroked in
// pieces as many as its radius in pixels), and beyond the coordinates the
// canvas holds they would not be clipped right. The view's window is at
// least 0.16 times as wide as its centre is far from zero, so a unit circle
// that crosses it has a radius of at most about 4100 pixels.
constexpr double kGuidesReach = 16;

// The axes through zero and the unit circle, light, under everything else.
void drawGuides(cairo_t* cr, const PlaneView& view) {
  const Box& box = view.box;
  const double reach = kGuidesReach * std::max(box.width, box.height);
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_clip(cr);
  cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
  cairo_set_line_width(cr, 1);
  const double x0 = view.x(0);
  const double y0 = view.y(0);
  if (std::abs(y0 - box.top) <= reach) {
    cairo_move_to(cr, box.left, y0);
    cairo_line_to(cr, box.right(), y0);
  }
  if (std::abs(x0 - box.left) <= reach) {
    cairo_move_to(cr, x0, box.top);
    cairo_line_to(cr, x0, box.bottom());
  }
  cairo_stroke(cr);
  if (view.scale() <= reach && std::abs(x0 - box.left) <= 2 * reach &&
      std::abs(y0 - box.top) <= 2 * reach) {
    const double dashes[] = {4, 3};
    cairo_set_dash(cr, dashes, 2, 0);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x0, y0, view.scale(), 0, 2 * M_PI);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Positions and radii are already in canvas units. Every root's group must be set, as it leads
// through layout.groups to the mark's style. The clip cuts large disks off at the frame.
void drawRoots(cairo_t* cr, const RootPlotLayout& layout) {
  const Box& box = layout.view.box;
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_clip(cr);
  // The disks first, lightly filled, so that no mark hides behind another
  // group's disk.
  cairo_set_line_width(cr, 1.5);
  for (const PlottedRoot& root : layout.roots) {
    // A disk no larger than the mark would be hidden by it, and an infinite one cannot be drawn.
    // The negated test also skips a NaN radius.
    if (!(root.radius > kMarkRadius) || !std::isfinite(root.radius)) continue;
    const MarkStyle& style = kMarkStyles[layout.groups[root.group].style];
    cairo_new_sub_path(cr);
    cairo_arc(cr, root.x, root.y, root.radius, 0, 2 * M_PI);
    setStyleColour(cr, style, 0.08);
    // Preserving the path lets the stroke below outline the same circle.
    cairo_fill_preserve(cr);
    setStyleColour(cr, style, 0.9);
    cairo_stroke(cr);
  }
  // Each root one filled mark with a white rim, so that marks on top of
  // each other stay apart.
  cairo_set_line_width(cr, 1);
  for (const PlottedRoot& root : layout.roots) {
    const MarkStyle& style = kMarkStyles[layout.groups[root.group].style];
    markPath(cr, style.shape, root.x, root.y);
    setStyleColour(cr, style);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void drawLabels(cairo_t* cr, const RootPlotLayout& layout) {
  // The same size and weight that placeLabels measured with; a wider font could outgrow the boxes.
  selectFont(cr, kTextSize, true);
  for (const GroupLabel& label : layout.labels) {
    const MarkStyle& style = kMarkStyles[layout.groups[label.group].style];
    setStyleColour(cr, style);
    if (label.leader) {
      const double x = label.box.left + label.box.width / 2;
      const double y = label.box.top + label.box.height / 2;
      cairo_set_line_width(cr, 0.8);
      cairo_move_to(cr, label.fromX, label.fromY);
      // To the box's edge, not into the number.
      const double along = std::hypot(x - label.fromX, y - label.fromY);
      // Shortens the line by half the box's longer side: for a box 12 by 17 whose centre is 20
      // away, it stops after 11.5. It is held at 0 where the start is nearer than that.
      const double stop = std::max(
          0.0, along - 0.5 * std::max(label.box.width, label.box.height));
      // Guards the division when the line would start at the box's centre.
      if (along > 0) {
        cairo_line_to(cr, label.fromX + (x - label.fromX) * stop / along,
                      label.fromY + (y - label.fromY) * stop / along);
      }
      cairo_stroke(cr);
    }
    drawText(cr, label.text, label.box.left + label.box.width / 2,
             label.box.bottom() - 2 - kTextSize * 0.2, Anchor::centre);
  }
}

void drawHeading(cairo_t* cr, const RootPlotLayout& layout) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  selectFont(cr, kTitleSize, true);
  drawText(cr, layout.title, kPlotWidth / 2.0, 28, Anchor::centre);
  selectFont(cr, kTextSize - 1);
  cairo_set_source_rgb(cr, 0.25, 0.25, 0.25);
  drawText(cr,
           "Circles: disks proven to hold a root. Colour and number: a group "
           "of overlapping disks and the roots it holds.",
           kPlotWidth / 2.0, 48, Anchor::centre);
  // These roots are left out of the layout but still counted in the order that the title gives.
  if (layout.notShown > 0) {
    cairo_set_source_rgb(cr, 0.7, 0, 0);
    const int n = layout.notShown;
    drawText(cr,
             std::to_string(n) + (n == 1 ? " root is" : " roots are") +
                 " not finite and not shown.",
             kPlotWidth / 2.0, 66, Anchor::centre);
  }
}

}  // namespace

std::string writeRootPicture(const Solution& solution,
                             const std::string& path) {
  return writeRootPicture(solution, path, {});
}

std::string writeRootPicture(const Solution& solution, const std::string& path,
                             const TemporaryFileWatch& watch) {
  const std::optional<PictureFormat> format = pictureFormatOf(path);
  if (!format) {
    return "Cannot write picture: " + path +
           ": the name ends in none of .svg, .png and .pdf.";
  }
  const RootPlotLayout layout = layOutRootPlot(solution);
  return writePictureFile(
      path, *format, kPlotWidth, kPlotHeight,
      [&](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        drawHeading(cr, layout);
        drawGuides(cr, layout.view);
        drawRoots(cr, layout);
        drawLabels(cr, layout);
        drawFrame(cr, layout.view);
      },
      watch);
}

}  // namespace polyroots
