// Many polynomials at once: one per input line, solved on several threads,
// written in input order.
#pragma once

#include <functional>
#include <ostream>

#include "polyroots/polyroots.h"
#include "root_output.h"

namespace polyroots {

struct BatchSettings {
  Format format = Format::text;
  unsigned jobs = 1;  // threads that solve, at least 1
  Options options;
  // The first field of each line is its key, which the line's records carry.
  bool keyed = false;
  // When set, called with each polynomial line's result on the thread that
  // solved it: worker tells the threads apart, from 0 to jobs - 1, and index
  // is the line's place among the polynomial lines, from 0 in input order;
  // lines go to the threads in that order.
  std::function<void(unsigned worker, long long index,
                     const NumberedSolution& result)>
      solved;
};

// Solves every polynomial line read from the file descriptor and writes the
// results to out in input order, the same bytes for any count of jobs; it
// begins writing before the input ends, and holds only a bounded window of
// lines at a time. Returns 1 when a line failed or the input could not be
// read, 0 otherwise; stops early once a write to out has failed.
int runBatch(int inputFd, const BatchSettings& settings, std::ostream& out);

}  // namespace polyroots
