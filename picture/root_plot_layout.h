// Where the picture of one polynomial's roots puts everything: the view of
// the plane, the roots and their groups, and the labels of the groups.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "picture/canvas.h"
#include "polyroots/polyroots.h"

namespace polyroots {

inline constexpr int kPlotWidth = 720;
inline constexpr int kPlotHeight = 760;
inline constexpr double kMarkRadius = 4.5;

// How a group's roots are drawn: style 0 for the roots that their disks
// isolate, the others in turn for the groups of two or more.
struct MarkStyle {
  double red, green, blue;
  enum class Shape { circle, square, triangle, diamond, downTriangle } shape;
};
inline constexpr MarkStyle kMarkStyles[] = {
    {0.00, 0.00, 0.00, MarkStyle::Shape::circle},
    {0.00, 0.35, 0.75, MarkStyle::Shape::square},
    {0.85, 0.33, 0.00, MarkStyle::Shape::triangle},
    {0.00, 0.60, 0.45, MarkStyle::Shape::diamond},
    {0.80, 0.55, 0.00, MarkStyle::Shape::downTriangle},
    {0.60, 0.25, 0.60, MarkStyle::Shape::square},
};
inline constexpr int kGroupStyles = std::size(kMarkStyles) - 1;

struct PlottedRoot {
  std::complex<double> value;
  double x = 0;  // on the canvas
  double y = 0;
  double radius = 0;  // on the canvas; drawn when larger than the mark
  int group = 0;      // index into RootPlotLayout::groups
};

struct RootGroup {
  int size = 1;  // the roots its disks hold, as the solution says
  int style = 0;
  std::vector<int> roots;  // indices into RootPlotLayout::roots
};

struct GroupLabel {
  int group = 0;
  std::string text;
  Box box;
  // A leader line from the group to the label, where the label had to move
  // away from it.
  bool leader = false;
  double fromX = 0;
  double fromY = 0;
};

struct RootPlotLayout {
  PlaneView view;
  std::string title;
  std::vector<PlottedRoot> roots;  // the finite ones
  std::vector<RootGroup> groups;
  std::vector<GroupLabel> labels;  // one for each group of two or more
  int notShown = 0;                // roots that are not finite
};

// The disk of a root on the canvas, its mark's box.
Box markBox(const PlottedRoot& root);

RootPlotLayout layOutRootPlot(const Solution& solution);

}  // namespace polyroots
