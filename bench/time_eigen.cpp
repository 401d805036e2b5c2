// Eigen's polynomial solver, timed over an order's corpus as a peer.
#include <Eigen/Core>
#include <unsupported/Eigen/Polynomials>
#include <vector>

#include "timed_solvers.h"

namespace polyroots::bench {

void timeEigen(benchmark::State& state, const OrderCorpus& corpus) {
  // Eigen takes the coefficients lowest order first.
  std::vector<Eigen::VectorXd> lowestFirst;
  for (const Coefficients& coefficients : corpus.timed) {
    Eigen::VectorXd a(coefficients.size());
    std::copy(coefficients.rbegin(), coefficients.rend(), a.begin());
    lowestFirst.push_back(a);
  }
  Eigen::PolynomialSolver<double, Eigen::Dynamic> solver;
  for (auto _ : state) {
    for (const Eigen::VectorXd& a : lowestFirst) {
      solver.compute(a);
      // The roots live inside the solver until the next compute; exposing their address keeps the
      // compiler from dropping the work.
      benchmark::DoNotOptimize(solver.roots().data());
      benchmark::ClobberMemory();
    }
  }
  countPerPolynomial(state, corpus);
}

}  // namespace polyroots::bench
