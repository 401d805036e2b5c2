// Putting together the classified roots of the square-free factors.
#include "exact/real_roots.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "exact/disk_groups.h"
#include "exact/real_classification.h"
#include "exact/reported_disks.h"
#include "exact/square_free.h"

namespace polyroots {

namespace {

// One distinct root with all that is reported of it, kept together so that sorting by real part
// moves its radius, cluster and kind along before they are split into the solution's parallel
// lists.
struct ClassifiedRoot {
  std::complex<double> root;
  double radius = 0;
  int cluster = 0;
  bool beyondRange = false;
  bool real = false;
  int multiplicity = 0;
};

}  // namespace

ExactSolution classifiedRoots(const ExactPolynomial& p,
                              const ExactOptions& options) {
  ExactSolution solution;
  std::vector<ClassifiedFactor> factors;
  std::vector<int> multiplicities;  // of each distinct root
  long largestOrder = 0;
  for (const SquareFreeFactor& factor : squareFreeFactors(p)) {
    ClassifiedFactor classified = classifyRoots(factor.factor, options.options);
    // One factor that is not classified fails the whole polynomial; no root has been stored yet,
    // so the caller gets the reason without a partial list.
    if (classified.status != Status::solved) {
      solution.status = classified.status;
      solution.reason = classified.reason;
      solution.message = std::move(classified.message);
      return solution;
    }
    // The engine reported is that of the factor of largest order, the first one on a tie: of
    // orders 3, 5 and 5, the second factor's.
    if (factor.factor.order() > largestOrder) {
      largestOrder = factor.factor.order();
      solution.engine = classified.engine;
    }
    // One entry per distinct root, in the order in which views is filled below, so that index j
    // means the same root in both.
    multiplicities.insert(multiplicities.end(), classified.real.size(),
                          static_cast<int>(factor.multiplicity));
    factors.push_back(std::move(classified));
  }
  // These pointers lead into factors, which must not grow or move from here on.
  std::vector<const RootDisks*> parts;
  std::vector<DiskView> views;
  std::vector<bool> real;
  for (const ClassifiedFactor& factor : factors) {
    parts.push_back(&*factor.disks);
    for (std::size_t j = 0; j < factor.real.size(); ++j) {
      views.push_back({factor.disks->centres[j], factor.disks->radii[j]});
      real.push_back(factor.real[j]);
    }
  }
  const ReportedRoots reported = reportedRoots(parts);
  // Each copy of a multiple root counts in its group.
  const std::vector<int> groups = groupsOfDisks(views);
  // Sums multiplicities where reported.clusters counts disks: a double root whose disk meets that
  // of a simple root gives 2 + 1 = 3 here, but 2 there.
  std::vector<int> rootsInGroup(views.size(), 0);
  for (std::size_t j = 0; j < views.size(); ++j) {
    rootsInGroup[static_cast<std::size_t>(groups[j])] += multiplicities[j];
  }
  std::vector<ClassifiedRoot> roots;
  for (std::size_t j = 0; j < views.size(); ++j) {
    // Skipped only now, after grouping, so a real root's cluster and radius still take in roots
    // off the axis whose disks meet its own.
    if (options.realOnly && !real[j]) continue;
    ClassifiedRoot root{
        .root = reported.roots[j],
        .radius = reported.radii[j],
        .cluster = options.multiplicity
                       ? reported.clusters[j]
                       : rootsInGroup[static_cast<std::size_t>(groups[j])],
        .beyondRange = reported.beyondRange[j],
        .real = real[j],
        .multiplicity = multiplicities[j]};
    // A real root within the radius of the point lies as near its real
    // part.
    if (root.real) root.root.imag(0.0);
    roots.push_back(root);
  }
  if (options.realOnly) {
    std::stable_sort(roots.begin(), roots.end(),
                     [](const ClassifiedRoot& a, const ClassifiedRoot& b) {
                       return a.root.real() < b.root.real();
                     });
  }
  for (const ClassifiedRoot& root : roots) {
    // A root of multiplicity 3 becomes three equal entries in a row, or a single entry with 3 in
    // multiplicities.
    const int copies = options.multiplicity ? 1 : root.multiplicity;
    for (int k = 0; k < copies; ++k) {
      solution.roots.push_back(root.root);
      solution.radii.push_back(root.radius);
      solution.clusters.push_back(root.cluster);
      solution.beyondRange.push_back(root.beyondRange);
      solution.real.push_back(root.real);
    }
    if (options.multiplicity)
      solution.multiplicities.push_back(root.multiplicity);
  }
  // The disks prove each kind; they are reported with bounds, and always
  // beside the real roots alone.
  if (!options.options.bounds && !options.realOnly) {
    solution.radii.clear();
    solution.clusters.clear();
  }
  // With realOnly and no real root this is still solved, with empty lists.
  solution.status = Status::solved;
  return solution;
}

}  // namespace polyroots
