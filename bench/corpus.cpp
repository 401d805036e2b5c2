// The benchmark's fixed polynomials, drawn from seeded generators.
#include "corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

#include "bairstow/root_finder.h"

namespace polyroots::bench {

namespace {

constexpr int kIntegerPolynomials = 100;
constexpr int kNormalPolynomials = 100;
constexpr std::uint64_t kSeedBase = 20240501;
// The console starts the first factor here.
constexpr QuadraticFactor kFirstFactorStart{.r = 0.314159, .s = 0.271828};

// std::mt19937_64 produces the same sequence everywhere; the library's
// distributions do not, so the mappings below are written out.

int uniformInteger(std::mt19937_64& engine) {
  // The bias of a 64-bit draw modulo 21 is far below anything measurable.
  return static_cast<int>(engine() % 21) - 10;
}

// Uniform in the open interval (0, 1), so that its logarithm is finite.
double openUnitInterval(std::mt19937_64& engine) {
  return (static_cast<double>(engine() >> 11) + 0.5) * 0x1p-53;
}

// Box-Muller, keeping the cosine branch only.
double standardNormal(std::mt19937_64& engine) {
  const double u1 = openUnitInterval(engine);
  const double u2 = openUnitInterval(engine);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

template <typename Draw>
Coefficients drawPolynomial(int order, Draw draw) {
  Coefficients coefficients(order + 1);
  for (double& coefficient : coefficients) coefficient = draw();
  while (coefficients.front() == 0.0) coefficients.front() = draw();
  while (coefficients.back() == 0.0) coefficients.back() = draw();
  return coefficients;
}

}  // namespace

int solveWithPolyroots(const Coefficients& coefficients, double* realParts,
                       double* imagParts) {
  static const RecoveryPrompt decline = [](QuadraticFactor&) { return false; };
  const int n = static_cast<int>(coefficients.size()) - 1;
  double monic[kArrayCapacity];
  double table[kArrayCapacity];
  std::copy(coefficients.begin(), coefficients.end(), monic);
  QuadraticFactor factor = kFirstFactorStart;
  RestartGenerator restarts;
  if (!factorize(monic, n, factor, table, restarts, decline)) return -1;
  return rootsFromFactors(table, n, realParts, imagParts);
}

OrderCorpus makeOrderCorpus(int order) {
  std::mt19937_64 engine(kSeedBase + static_cast<std::uint64_t>(order));
  std::vector<Coefficients> all;
  for (int i = 0; i < kIntegerPolynomials; ++i) {
    all.push_back(drawPolynomial(
        order, [&] { return static_cast<double>(uniformInteger(engine)); }));
  }
  for (int i = 0; i < kNormalPolynomials; ++i) {
    all.push_back(
        drawPolynomial(order, [&] { return standardNormal(engine); }));
  }

  OrderCorpus corpus;
  corpus.order = order;
  double realParts[kArrayCapacity];
  double imagParts[kArrayCapacity];
  for (Coefficients& coefficients : all) {
    if (solveWithPolyroots(coefficients, realParts, imagParts) < 0) {
      ++corpus.leftOut;
    } else {
      corpus.timed.push_back(std::move(coefficients));
    }
  }
  return corpus;
}

}  // namespace polyroots::bench
