// Where the picture of one polynomial's roots puts the view, the roots, their
// disks and the labels of the groups.
#include "picture/root_plot_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace polyroots {

namespace {

constexpr Box kPlotBox{.left = 96, .top = 78, .width = 600, .height = 600};
// The margin around the roots and disks, as a share of their extent.
constexpr double kViewMargin = 0.08;
constexpr double kLabelPadding = 2;
constexpr double kLargest = std::numeric_limits<double>::max();

bool isFinite(std::complex<double> z) {
  return std::isfinite(z.real()) && std::isfinite(z.imag());
}

double radiusOf(const Solution& solution, std::size_t j) {
  return solution.radii.empty() ? 0.0 : solution.radii[j];
}

int clusterOf(const Solution& solution, std::size_t j) {
  return solution.clusters.empty() ? 1 : solution.clusters[j];
}

struct Extent {
  double xmin = std::numeric_limits<double>::infinity();
  double xmax = -std::numeric_limits<double>::infinity();
  double ymin = std::numeric_limits<double>::infinity();
  double ymax = -std::numeric_limits<double>::infinity();

  // Up to the edges of the double range, which a disk may reach beyond.
  void take(double x, double y, double r) {
    xmin = std::min(xmin, std::max(x - r, -kLargest));
    xmax = std::max(xmax, std::min(x + r, kLargest));
    ymin = std::min(ymin, std::max(y - r, -kLargest));
    ymax = std::max(ymax, std::min(y + r, kLargest));
  }
  double side() const { return std::max(xmax - xmin, ymax - ymin); }
  // Half the side, also where the side overflows.
  double halfSide() const {
    return std::max(xmax / 2 - xmin / 2, ymax / 2 - ymin / 2);
  }
};

// A square window around every finite root and finite disk, and around the
// unit circle too where that at most doubles its side.
Window viewWindow(const Solution& solution) {
  Extent extent;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    const std::complex<double> z = solution.roots[j];
    if (!isFinite(z)) continue;
    const double r = radiusOf(solution, j);
    extent.take(z.real(), z.imag(), std::isfinite(r) ? r : 0.0);
  }
  if (!(extent.xmin <= extent.xmax)) extent.take(0, 0, 1);
  Extent withCircle = extent;
  withCircle.take(0, 0, 1);
  if (withCircle.side() <= 2 * extent.side()) extent = withCircle;
  const double cx = extent.xmin / 2 + extent.xmax / 2;
  const double cy = extent.ymin / 2 + extent.ymax / 2;
  // A lone root, or roots that coincide: a view a fifth of their size wide.
  double side =
      std::max(extent.side(), 0.2 * std::max(std::abs(cx), std::abs(cy)));
  side *= 1 + 2 * kViewMargin;
  if (!(side > 0)) side = 1;
  double half = side / 2;
  // Roots and disks wider apart than the double range: a window as wide as
  // it, in halves.
  if (!std::isfinite(side)) {
    half = std::max(extent.halfSide(),
                    0.1 * std::max(std::abs(cx), std::abs(cy))) *
           (1 + 2 * kViewMargin);
  }
  return {.xmin = std::max(cx - half, -kLargest),
          .xmax = std::min(cx + half, kLargest),
          .ymin = std::max(cy - half, -kLargest),
          .ymax = std::min(cy + half, kLargest)};
}

// Two disks that overlap or touch; rounding in the distance counts as
// touching.
bool meet(const PlottedRoot& a, const PlottedRoot& b, double ra, double rb) {
  const double reach = ra + rb;
  return !std::isfinite(reach) ||
         std::abs(a.value - b.value) <= reach * (1 + 1e-12);
}

int findRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

// The groups: roots of the same reported group size whose disks meet,
// directly or through others.
void groupRoots(RootPlotLayout& layout, const std::vector<double>& radii,
                const std::vector<int>& sizes) {
  const int n = static_cast<int>(layout.roots.size());
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  for (int i = 0; i < n; ++i) {
    if (sizes[i] < 2) continue;
    for (int j = i + 1; j < n; ++j) {
      if (sizes[j] == sizes[i] &&
          meet(layout.roots[i], layout.roots[j], radii[i], radii[j])) {
        parent[findRoot(parent, j)] = findRoot(parent, i);
      }
    }
  }
  std::vector<int> groupOfParent(n, -1);
  int styled = 0;
  for (int i = 0; i < n; ++i) {
    const int p = findRoot(parent, i);
    if (groupOfParent[p] < 0) {
      groupOfParent[p] = static_cast<int>(layout.groups.size());
      RootGroup group;
      group.size = sizes[i];
      group.style = sizes[i] < 2 ? 0 : 1 + styled++ % kGroupStyles;
      layout.groups.push_back(group);
    }
    layout.roots[i].group = groupOfParent[p];
    layout.groups[groupOfParent[p]].roots.push_back(i);
  }
}

double overlapArea(const Box& a, const Box& b) {
  const double w = std::min(a.right(), b.right()) - std::max(a.left, b.left);
  const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

// Each group of two or more gets its size beside it: at the first place,
// going round the group and then further out, where the label overlaps no
// mark and no other label and stays in the plot; failing that, where it
// overlaps least.
void placeLabels(RootPlotLayout& layout) {
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  selectFont(cr, kTextSize, true);
  std::vector<Box> taken;
  for (const PlottedRoot& root : layout.roots) taken.push_back(markBox(root));
  for (int g = 0; g < static_cast<int>(layout.groups.size()); ++g) {
    const RootGroup& group = layout.groups[g];
    if (group.size < 2) continue;
    double cx = 0;
    double cy = 0;
    for (const int j : group.roots) {
      cx += layout.roots[j].x / group.roots.size();
      cy += layout.roots[j].y / group.roots.size();
    }
    // Beside the group's drawn disks, or failing that beside its marks.
    double marksReach = 0;
    double disksReach = 0;
    for (const int j : group.roots) {
      const PlottedRoot& root = layout.roots[j];
      const double distance = std::hypot(root.x - cx, root.y - cy);
      marksReach = std::max(marksReach, distance + kMarkRadius);
      if (std::isfinite(root.radius)) {
        disksReach = std::max(disksReach, distance + root.radius);
      }
    }
    GroupLabel label;
    label.group = g;
    label.text = std::to_string(group.size);
    const double width = textWidth(cr, label.text) + 2 * kLabelPadding;
    const double height = kTextSize + 2 * kLabelPadding;
    // Each distance from the group's centre, in turn, at each angle.
    std::vector<double> distances;
    for (const double reach : {std::max(disksReach, marksReach), marksReach}) {
      for (const double away : {3.0, 9.0, 18.0, 30.0, 45.0, 65.0, 90.0}) {
        distances.push_back(reach + away);
      }
    }
    double leastOverlap = std::numeric_limits<double>::infinity();
    for (std::size_t k = 0; k < distances.size() * 8 && leastOverlap > 0; ++k) {
      constexpr double kDegrees[] = {0, 90, -90, 45, -45, 180, 135, -135};
      const double distance = distances[k / 8];
      const double angle = kDegrees[k % 8] * M_PI / 180;
      const double dx = std::cos(angle);
      const double dy = -std::sin(angle);
      // The box's near side, not its centre, at that distance.
      const Box box{.left = cx + distance * dx - width / 2 + dx * width / 2,
                    .top = cy + distance * dy - height / 2 + dy * height / 2,
                    .width = width,
                    .height = height};
      double overlap = box.inside(layout.view.box) ? 0.0 : width * height;
      for (const Box& other : taken) overlap += overlapArea(box, other);
      if (overlap < leastOverlap) {
        leastOverlap = overlap;
        label.box = box;
        // From the edge of the marks, where the label stands apart.
        label.leader = distance > marksReach + 10;
        label.fromX = cx + marksReach * dx;
        label.fromY = cy + marksReach * dy;
      }
    }
    taken.push_back(label.box);
    layout.labels.push_back(label);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
}

// The engine that found the roots, for the title.
std::string engineName(Engine engine) {
  switch (engine) {
    case Engine::bairstow:
      return ", by Bairstow's method";
    case Engine::aberth:
      return ", by the Aberth-Ehrlich iteration";
    case Engine::automatic:
      break;
  }
  return "";
}

}  // namespace

Box markBox(const PlottedRoot& root) {
  return {.left = root.x - kMarkRadius - 1,
          .top = root.y - kMarkRadius - 1,
          .width = 2 * kMarkRadius + 2,
          .height = 2 * kMarkRadius + 2};
}

RootPlotLayout layOutRootPlot(const Solution& solution) {
  RootPlotLayout layout;
  layout.view = {.window = viewWindow(solution), .box = kPlotBox};
  layout.title = "Roots of a polynomial of order " +
                 std::to_string(solution.roots.size()) +
                 engineName(solution.engine);
  std::vector<double> radii;
  std::vector<int> sizes;
  for (std::size_t j = 0; j < solution.roots.size(); ++j) {
    const std::complex<double> z = solution.roots[j];
    if (!isFinite(z)) {
      ++layout.notShown;
      continue;
    }
    const double radius = radiusOf(solution, j);
    PlottedRoot root;
    root.value = z;
    root.x = layout.view.x(z.real());
    root.y = layout.view.y(z.imag());
    root.radius = radius * layout.view.scale();
    layout.roots.push_back(root);
    radii.push_back(radius);
    sizes.push_back(clusterOf(solution, j));
  }
  groupRoots(layout, radii, sizes);
  placeLabels(layout);
  return layout;
}

}  // namespace polyroots
