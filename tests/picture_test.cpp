// The pictures as a person would check them: the PNG's pixels where the
// roots and a disk's circle should be, the SVG as XML with one mark per root
// and one colour per group, labels that stay clear of marks and of each
// other, and densities that keep the symmetries of the roots they count.
#include "polyroots/picture.h"

#include <cairo.h>
#include <expat.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "picture/canvas.h"
#include "picture/root_plot_layout.h"
#include "picture_files.h"
#include "polyroots/polyroots.h"

namespace polyroots {
namespace {

using tests::isDark;
using tests::isWhite;
using tests::Png;
using tests::TemporaryDirectory;

// The coefficients, highest first, of the monic polynomial with these
// roots; the complex ones are given once and stand for a conjugate pair.
std::vector<double> withRoots(const std::vector<std::complex<double>>& roots) {
  std::vector<std::complex<double>> all;
  for (const std::complex<double> root : roots) {
    all.push_back(root);
    if (root.imag() != 0) all.push_back(std::conj(root));
  }
  std::vector<std::complex<double>> product{1};
  for (const std::complex<double> root : all) {
    product.push_back(0);
    for (std::size_t k = product.size() - 1; k > 0; --k) {
      product[k] -= root * product[k - 1];
    }
  }
  std::vector<double> coefficients;
  for (const std::complex<double> c : product) coefficients.push_back(c.real());
  return coefficients;
}

Solution solvedWithBounds(const std::vector<double>& coefficients,
                          Engine engine = Engine::automatic) {
  Options options;
  options.bounds = true;
  options.engine = engine;
  const Solution solution = solve(coefficients, options);
  EXPECT_EQ(solution.status, Status::solved);
  return solution;
}

TEST(RootPicture, PngShowsEachRootWhereItLiesAndNothingBetween) {
  const Solution solution = solvedWithBounds({1, 0, 0, 0, 0, -1});
  const RootPlotLayout layout = layOutRootPlot(solution);
  EXPECT_EQ(layout.title,
            "Roots of a polynomial of order 5, by " +
                std::string(solution.engine == Engine::bairstow
                                ? "Bairstow's method"
                                : "the Aberth-Ehrlich iteration"));
  TemporaryDirectory directory;
  const std::string path = directory.file("fifth roots.png");
  ASSERT_EQ(writeRootPicture(solution, path), "");
  const Png png(path);
  ASSERT_TRUE(png.ok());
  EXPECT_EQ(png.width(), kPlotWidth);
  const PlaneView& view = layout.view;
  for (int k = 0; k < 5; ++k) {
    const std::complex<double> root = std::polar(1.0, 2 * M_PI * k / 5);
    EXPECT_TRUE(isDark(png.at(view.x(root.real()), view.y(root.imag()))))
        << "root " << k;
    // Half-way to the next root, inside the unit circle: background.
    const std::complex<double> between =
        0.7 * std::polar(1.0, 2 * M_PI * (k + 0.3) / 5);
    EXPECT_TRUE(isWhite(png.at(view.x(between.real()), view.y(between.imag()))))
        << "between roots " << k << " and " << k + 1;
  }
}

TEST(RootPicture, PngDrawsTheDiskOfAClusterAsACircleInItsGroupsColour) {
  // Of order 12 with a fourfold root at 1: Bairstow's four disks, about 0.3
  // wide, overlap into one group.
  const Solution solution = solvedWithBounds(
      withRoots({1, 1, 1, 1, 2, 2, -1, {0.5, 0.5}, 3, 3, 3}), Engine::bairstow);
  const RootPlotLayout layout = layOutRootPlot(solution);
  std::size_t widest = 0;
  for (std::size_t j = 0; j < layout.roots.size(); ++j) {
    if (layout.roots[j].radius > layout.roots[widest].radius) widest = j;
  }
  const PlottedRoot& root = layout.roots[widest];
  const RootGroup& group = layout.groups[root.group];
  ASSERT_EQ(group.size, 4);
  ASSERT_GT(root.radius, 3 * kMarkRadius);
  TemporaryDirectory directory;
  const std::string path = directory.file("cluster.png");
  ASSERT_EQ(writeRootPicture(solution, path), "");
  const Png png(path);
  ASSERT_TRUE(png.ok());
  // The circle, to the right of the root and to its left, in the group's
  // colour, give or take the light fills of the disks around: nearer it
  // than any other group colour is.
  const MarkStyle& style = kMarkStyles[group.style];
  const auto inGroupColour = [&](Png::Colour c) {
    return std::abs(c.red - 255 * style.red) < 75 &&
           std::abs(c.green - 255 * style.green) < 75 &&
           std::abs(c.blue - 255 * style.blue) < 75;
  };
  // The line is 1.5 pixels wide: one pixel across it, at least, is drawn
  // in full.
  const auto onCircle = [&](double x) {
    return inGroupColour(png.at(x - 1, root.y)) ||
           inGroupColour(png.at(x, root.y)) ||
           inGroupColour(png.at(x + 1, root.y));
  };
  EXPECT_TRUE(onCircle(root.x + root.radius));
  EXPECT_TRUE(onCircle(root.x - root.radius));
  // Inside, between the marks and the circle, lightly filled; well outside
  // every disk of the group, the background.
  const Png::Colour inside = png.at(root.x, root.y - root.radius / 2);
  EXPECT_FALSE(isWhite(inside));
  EXPECT_GT(inside.red, 150);
  double reach = 0;
  for (const int j : group.roots) {
    reach = std::max(
        reach, std::abs(layout.roots[j].y - root.y) + layout.roots[j].radius);
  }
  EXPECT_TRUE(isWhite(png.at(root.x, root.y - reach - 6)));
  // Each group of two or more is labelled with its size, once; the
  // isolated roots are not.
  std::vector<std::string> labels;
  for (const GroupLabel& label : layout.labels) labels.push_back(label.text);
  std::sort(labels.begin(), labels.end());
  EXPECT_EQ(labels, (std::vector<std::string>{"2", "3", "4"}));
}

// The marks of an SVG: each root is one path filled in its group's colour
// and rimmed in white. Counts them by fill colour, and checks the XML.
struct SvgMarks {
  bool wellFormed = false;
  std::map<std::string, int> byColour;
  int total = 0;
};

SvgMarks marksIn(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  SvgMarks marks;
  XML_Parser parser = XML_ParserCreate(nullptr);
  XML_SetUserData(parser, &marks);
  XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name,
                                        const XML_Char** attributes) {
    if (std::string(name) != "path") return;
    for (int i = 0; attributes[i]; i += 2) {
      const std::string style = attributes[i + 1];
      if (std::string(attributes[i]) != "style" ||
          style.find("stroke:rgb(100%,100%,100%)") == std::string::npos ||
          style.find("fill-opacity:1;") == std::string::npos) {
        continue;
      }
      const std::size_t fill = style.find("fill:rgb(");
      auto& marks = *static_cast<SvgMarks*>(data);
      ++marks.byColour[style.substr(fill, style.find(')', fill) - fill)];
      ++marks.total;
    }
  });
  const std::string svg = text.str();
  marks.wellFormed = XML_Parse(parser, svg.data(), static_cast<int>(svg.size()),
                               1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  return marks;
}

TEST(RootPicture, SvgIsWellFormedXmlWithOneMarkPerRootAndAColourPerGroup) {
  const struct {
    const char* name;
    std::vector<double> coefficients;
    std::vector<int> groupSizes;  // sorted
  } cases[] = {
      {"x^5 - 1", {1, 0, 0, 0, 0, -1}, {5}},  // five isolated, all black
      {"(x - 2)^3 (x + 1)^2 (x^2 + 1)",
       withRoots({2, 2, 2, -1, -1, {0, 1}}),
       {2, 2, 3}},  // the isolated pair and two groups
      {"x^50 - 1, beyond Bairstow's orders",
       [] {
         std::vector<double> c(51, 0.0);
         c.front() = 1;
         c.back() = -1;
         return c;
       }(),
       {50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Solution solution = solvedWithBounds(c.coefficients);
    TemporaryDirectory directory;
    const std::string path = directory.file("roots.svg");
    ASSERT_EQ(writeRootPicture(solution, path), "");
    const SvgMarks marks = marksIn(path);
    EXPECT_TRUE(marks.wellFormed);
    EXPECT_EQ(marks.total, static_cast<int>(solution.roots.size()));
    std::vector<int> sizes;
    for (const auto& [colour, count] : marks.byColour) sizes.push_back(count);
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, c.groupSizes);
  }
}

TEST(RootPicture, PdfAndFailuresAsDocumented) {
  const Solution solution = solvedWithBounds({1, -3, 2});
  TemporaryDirectory directory;
  ASSERT_EQ(writeRootPicture(solution, directory.file("r.PDF")), "");
  std::ifstream pdf(directory.file("r.PDF"));
  std::string head(5, ' ');
  pdf.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  EXPECT_EQ(writeRootPicture(solution, directory.file("r.jpg")),
            "Cannot write picture: " + directory.file("r.jpg") +
                ": the name ends in none of .svg, .png and .pdf.");
  // A directory where the file should go: the rename fails, and the picture
  // written beside it is removed again.
  std::filesystem::create_directory(directory.file("taken.png"));
  EXPECT_EQ(writeRootPicture(solution, directory.file("taken.png")),
            "Cannot write picture: " + directory.file("taken.png") +
                ": Is a directory.");
  EXPECT_EQ(directory.names(),
            (std::vector<std::string>{"r.PDF", "taken.png"}));
}

// Order 50 with the roots as a solution may give them: the labels of the
// groups stay inside the plot, off every mark and off each other.
Solution groupsOf(int size, const std::vector<std::complex<double>>& centres,
                  double spread, double radius) {
  Solution solution;
  solution.status = Status::solved;
  for (const std::complex<double> centre : centres) {
    for (int k = 0; k < size; ++k) {
      solution.roots.push_back(centre +
                               std::polar(spread, 2 * M_PI * k / size));
      solution.radii.push_back(radius);
      solution.clusters.push_back(size);
    }
  }
  return solution;
}

std::vector<std::complex<double>> onCircle(int count, double radius) {
  std::vector<std::complex<double>> points;
  for (int k = 0; k < count; ++k) {
    points.push_back(std::polar(radius, 2 * M_PI * (k + 0.5) / count));
  }
  return points;
}

std::vector<std::complex<double>> alongRealAxis(int count) {
  std::vector<std::complex<double>> points;
  for (int k = 1; k <= count; ++k) points.push_back(k);
  return points;
}

TEST(RootPlotLayout, LabelsOfUpToOrderFiftyOverlapNeitherMarksNorEachOther) {
  const struct {
    const char* name;
    Solution solution;
  } cases[] = {
      {"25 double roots 1 apart on the real axis",
       groupsOf(2, alongRealAxis(25), 0.02, 0.03)},
      {"25 double roots on the unit circle",
       groupsOf(2, onCircle(25, 1), 0.01, 0.02)},
      {"10 groups of 5 on a circle",
       groupsOf(5, onCircle(10, 1.5), 0.05, 0.06)},
      {"16 triple roots on two circles, two isolated",
       [] {
         Solution s = groupsOf(3, onCircle(8, 1), 0.01, 0.02);
         const Solution outer = groupsOf(3, onCircle(8, 1.2), 0.01, 0.02);
         s.roots.insert(s.roots.end(), outer.roots.begin(), outer.roots.end());
         s.radii.insert(s.radii.end(), outer.radii.begin(), outer.radii.end());
         s.clusters.insert(s.clusters.end(), outer.clusters.begin(),
                           outer.clusters.end());
         for (const double x : {0.1, -0.1}) {
           s.roots.push_back(x);
           s.radii.push_back(1e-15);
           s.clusters.push_back(1);
         }
         return s;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.solution.roots.size(), 50u);
    const RootPlotLayout layout = layOutRootPlot(c.solution);
    const auto grouped =
        std::count_if(layout.groups.begin(), layout.groups.end(),
                      [](const RootGroup& g) { return g.size >= 2; });
    EXPECT_EQ(static_cast<long>(layout.labels.size()), grouped);
    for (std::size_t i = 0; i < layout.labels.size(); ++i) {
      const Box& box = layout.labels[i].box;
      EXPECT_TRUE(box.inside(layout.view.box)) << "label " << i;
      for (const PlottedRoot& root : layout.roots) {
        EXPECT_FALSE(box.overlaps(markBox(root))) << "label " << i;
      }
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(box.overlaps(layout.labels[j].box))
            << "labels " << j << " and " << i;
      }
    }
  }
}

TEST(RootPlotLayout, ViewHoldsEveryFiniteDiskAndSquarePixels) {
  // A disk far larger than its root's distance from the others.
  Solution solution;
  solution.status = Status::solved;
  solution.roots = {{1, 0}, {-0.5, 2}, {-0.5, -2}, {30, 0}};
  solution.radii = {1e-14, 1e-14, 1e-14, 5};
  solution.clusters = {1, 1, 1, 1};
  const RootPlotLayout layout = layOutRootPlot(solution);
  const Window& w = layout.view.window;
  EXPECT_LE(w.xmin, -0.5);
  EXPECT_GE(w.xmax, 35);
  EXPECT_LE(w.ymin, -5);
  EXPECT_GE(w.ymax, 5);
  EXPECT_DOUBLE_EQ((w.xmax - w.xmin) / layout.view.box.width,
                   (w.ymax - w.ymin) / layout.view.box.height);
  // Roots that are not finite are left out and noted.
  solution.roots.push_back({std::numeric_limits<double>::infinity(), 0});
  solution.radii.push_back(std::numeric_limits<double>::infinity());
  solution.clusters.push_back(1);
  EXPECT_EQ(layOutRootPlot(solution).notShown, 1);
}

// All 2^11 polynomials of order 10 with coefficients +1 and -1.
std::vector<Solution> littlewood10() {
  std::vector<Solution> solutions;
  for (int signs = 0; signs < 1 << 11; ++signs) {
    std::vector<double> coefficients;
    for (int k = 10; k >= 0; --k)
      coefficients.push_back(signs >> k & 1 ? -1 : 1);
    solutions.push_back(solve(coefficients));
    EXPECT_EQ(solutions.back().status, Status::solved);
  }
  return solutions;
}

TEST(RootDensity, LittlewoodRootsAreSymmetricAboutTheRealAxisAndTheUnitCircle) {
  const std::vector<Solution> solutions = littlewood10();
  // A window symmetric about the real axis, with an odd count of rows: a
  // root and its conjugate fall into mirrored pixels, the real roots into
  // the middle row.
  RootDensity density({.xmin = -2, .xmax = 2, .ymin = -2, .ymax = 2}, 401, 401);
  RootDensity::Tally tally(density);
  for (const Solution& s : solutions) tally.add(s.roots);
  density.add(tally);
  EXPECT_EQ(density.polynomials(), 2048u);
  EXPECT_EQ(density.outside(), 0u);  // every root lies within |z| < 2
  for (int row = 0; row < 401; ++row) {
    for (int column = 0; column < 401; ++column) {
      ASSERT_EQ(density.count(column, row), density.count(column, 400 - row))
          << "column " << column << ", row " << row;
    }
  }
  // z -> 1/conj(z) maps the roots of a polynomial onto those of its
  // reversal, also a Littlewood polynomial; the two sets of roots agree up
  // to the pixels: in each band of |z| from a to b and its image from 1/b to
  // 1/a, the roots of pixels wholly inside the band count no more, and those
  // of pixels touching it no fewer, than the roots in the band.
  const auto bandCounts = [&](double a, double b) {
    std::uint64_t inside = 0;
    std::uint64_t touching = 0;
    const double size = 4.0 / 401;
    for (int row = 0; row < 401; ++row) {
      for (int column = 0; column < 401; ++column) {
        const double x0 = -2 + column * size;
        const double y0 = 2 - (row + 1) * size;
        const double nearX = std::clamp(0.0, x0, x0 + size);
        const double nearY = std::clamp(0.0, y0, y0 + size);
        const double near = std::hypot(nearX, nearY);
        const double far =
            std::hypot(std::max(std::abs(x0), std::abs(x0 + size)),
                       std::max(std::abs(y0), std::abs(y0 + size)));
        const std::uint64_t n = density.count(column, row);
        if (near >= a && far <= b) inside += n;
        if (far >= a && near <= b) touching += n;
      }
    }
    return std::pair{inside, touching};
  };
  for (const auto& [a, b] :
       {std::pair{0.5, 0.7}, {0.7, 0.85}, {0.85, 0.95}, {0.95, 1.0}}) {
    SCOPED_TRACE(std::to_string(a) + " to " + std::to_string(b));
    const auto [innerLow, innerHigh] = bandCounts(a, b);
    const auto [outerLow, outerHigh] = bandCounts(1 / b, 1 / a);
    EXPECT_GT(innerLow, 0u);
    EXPECT_LE(innerLow, outerHigh);
    EXPECT_LE(outerLow, innerHigh);
  }
}

TEST(RootDensity, SumsTheSameCountsFromAnySplitOfThreads) {
  const std::vector<Solution> solutions = littlewood10();
  const Window window = windowHoldingNearlyAll(solutions[5].roots);
  RootDensity alone(window, 64, 33);
  RootDensity::Tally tally(alone);
  for (const Solution& s : solutions) tally.add(s.roots);
  alone.add(tally);
  RootDensity together(window, 64, 33);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      RootDensity::Tally own(together);
      for (std::size_t i = t; i < solutions.size(); i += 4)
        own.add(solutions[i].roots);
      together.add(own);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(together.polynomials(), alone.polynomials());
  EXPECT_EQ(together.outside(), alone.outside());
  EXPECT_GT(alone.outside(), 0u);  // a window around one polynomial's roots
  for (int row = 0; row < 33; ++row) {
    for (int column = 0; column < 64; ++column) {
      ASSERT_EQ(together.count(column, row), alone.count(column, row));
    }
  }
}

TEST(RootDensity, CountsPastTheTallysSixteenBits) {
  RootDensity density({.xmin = 0, .xmax = 1, .ymin = 0, .ymax = 1}, 2, 2);
  RootDensity::Tally tally(density);
  const std::vector<std::complex<double>> roots(70000, {0.25, 0.75});
  tally.add(roots);
  // The window's own edges belong to it.
  tally.add(std::vector<std::complex<double>>{{1, 0}, {1.5, 0}});
  density.add(tally);
  EXPECT_EQ(density.count(0, 0), 70000u);
  EXPECT_EQ(density.count(1, 1), 1u);
  EXPECT_EQ(density.count(1, 0) + density.count(0, 1), 0u);
  EXPECT_EQ(density.outside(), 1u);
}

TEST(RootDensity, WindowHoldsNearlyAllRootsSymmetricAboutTheRealAxis) {
  std::vector<std::complex<double>> sample;
  for (int k = 0; k < 2000; ++k) sample.push_back(std::polar(1.0, k * 0.01));
  sample.push_back({1e6, 3});  // one stray root is left out
  const Window w = windowHoldingNearlyAll(sample);
  EXPECT_LT(w.xmin, -1);
  EXPECT_GT(w.xmin, -1.1);
  EXPECT_GT(w.xmax, 1);
  EXPECT_LT(w.xmax, 1.1);
  EXPECT_EQ(w.ymin, -w.ymax);
  EXPECT_GT(w.ymax, 1);
  EXPECT_LT(w.ymax, 1.1);
  // Only real roots, all at one point: still a window with room around.
  const Window flat =
      windowHoldingNearlyAll(std::vector<std::complex<double>>(3, 5.0));
  EXPECT_LT(flat.xmin, 5);
  EXPECT_GT(flat.xmax, 5);
  EXPECT_GT(flat.ymax, 0);
  EXPECT_EQ(heightForSquarePixels(w, 1024) % 2, 1);
  const Window wide = windowWithSquarePixels(w, 300, 100);
  EXPECT_DOUBLE_EQ((wide.xmax - wide.xmin) / 300,
                   (wide.ymax - wide.ymin) / 100);
}

// Regression: the sides of windows wider than the double range overflowed,
// which left the pixels NaN (a blank picture 16,384 pixels tall), the ticks
// NaN, and a lone root near the overflow threshold a picture 16 times as
// tall as wide.
TEST(RootDensity, WindowsWiderThanTheDoubleRangeHoldTheirRoots) {
  constexpr double kMax = std::numeric_limits<double>::max();
  const Window widest{
      .xmin = -1e308, .xmax = 1e308, .ymin = -1e308, .ymax = 1e308};
  EXPECT_EQ(heightForSquarePixels(widest, 1024), 1023);
  const RootDensity density(widest, 1024, 1023);
  const auto pixel = [&](std::complex<double> z) {
    const auto p = density.pixelOf(z);
    return p ? std::pair(p->column, p->row) : std::pair(-1, -1);
  };
  EXPECT_EQ(pixel(0), std::pair(512, 511));
  EXPECT_EQ(pixel({-1e308, 1e308}), std::pair(0, 0));
  EXPECT_EQ(pixel({1e308, -1e308}), std::pair(1023, 1022));
  EXPECT_EQ(pixel({-1.5e308, 0}), std::pair(-1, -1));

  const Window lone =
      windowHoldingNearlyAll(std::vector<std::complex<double>>{{1.5e308, 0}});
  EXPECT_LT(lone.xmin, 1.5e308);
  EXPECT_GT(lone.xmax, 1.5e308);
  EXPECT_EQ(heightForSquarePixels(lone, 1024), 1023);

  std::vector<std::complex<double>> spread;
  for (int k = -500; k <= 500; ++k) spread.push_back({k * 0.0034e308, 0});
  const Window both = windowHoldingNearlyAll(spread);
  EXPECT_LT(both.xmin, -0.997 * 1.7e308);
  EXPECT_GT(both.xmax, 0.997 * 1.7e308);
  EXPECT_TRUE(std::isfinite(both.xmin) && std::isfinite(both.xmax));
  EXPECT_GT(both.ymax, 0);
  EXPECT_TRUE(std::isfinite(both.ymax));

  const Window flat = windowWithSquarePixels(
      {.xmin = -1e308, .xmax = 1e308, .ymin = -1, .ymax = 1}, 300, 300);
  EXPECT_EQ(flat.ymin, -1e308);
  EXPECT_EQ(flat.ymax, 1e308);

  for (const auto& [lo, hi] : {std::pair(-1e308, 1e308), std::pair(-kMax, kMax),
                               std::pair(-1.0, 1.0)}) {
    const Ticks ticks = niceTicks(lo, hi, 8);
    EXPECT_FALSE(ticks.values.empty()) << lo;
    for (const double value : ticks.values) {
      EXPECT_TRUE(value >= lo && value <= hi) << value;
      EXPECT_EQ(tickLabel(value, ticks.step).find("nan"), std::string::npos);
    }
  }
}

TEST(DensityPicture, ShadesCountsDarkerWhereMoreRootsFall) {
  RootDensity density({.xmin = 0, .xmax = 3, .ymin = 0, .ymax = 1}, 3, 1);
  RootDensity::Tally tally(density);
  tally.add(std::vector<std::complex<double>>(1, {0.5, 0.5}));
  tally.add(std::vector<std::complex<double>>(1000, {1.5, 0.5}));
  density.add(tally);
  TemporaryDirectory directory;
  const std::string path = directory.file("density.png");
  ASSERT_EQ(writeDensityPicture(density, path), "");
  const Png png(path);
  ASSERT_TRUE(png.ok());
  const auto lightness = [&](int column) {
    const Png::Colour c =
        png.at(kDensityOrigin.column + column, kDensityOrigin.row);
    return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue;
  };
  EXPECT_LT(lightness(1), lightness(0));  // the most roots: darkest
  EXPECT_LT(lightness(0), lightness(2));  // one root: lighter, yet not white
  EXPECT_TRUE(isWhite(png.at(kDensityOrigin.column + 2, kDensityOrigin.row)));
  EXPECT_TRUE(isDark(png.at(kDensityOrigin.column + 1, kDensityOrigin.row)));
}

}  // namespace
}  // namespace polyroots
