// A module of the exact component as another version of polyroots would
// leave it: its table carries another version, and its solve must never be
// called.
#include <cstdlib>

#include "exact/exact_module.h"

namespace {

void solve(const polyroots::ExactRequest&, polyroots::ExactSolution&) {
  std::abort();
}

void count(const polyroots::CountRequest&, polyroots::RootCount&) {
  std::abort();
}

}  // namespace

extern "C" __attribute__((visibility("default")))
const polyroots::ExactModuleTable polyroots_exact_module{
    .version = "0.9.0",
    .requestSize = polyroots::kExactModuleStamp.requestSize,
    .solutionSize = polyroots::kExactModuleStamp.solutionSize,
    .countRequestSize = polyroots::kExactModuleStamp.countRequestSize,
    .countSize = polyroots::kExactModuleStamp.countSize,
    .solve = solve,
    .count = count};
