// Many polynomials at once: one per input line, solved on several threads,
// written in input order.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "app/coefficient_words.h"
#include "app/root_output.h"
#include "polyroots/polyroots.h"

namespace polyroots {

struct BatchSettings {
  Format format = Format::text;
  // Threads that solve, the threads that share the loops of one solve
  // included: with 1 the calling thread solves alone; more start that many,
  // at most kThreadsPerCore (base/thread_pool.h) per core the process may run
  // on, or as many as the system lets start (none: the calling thread solves
  // alone), and a solve of high order shares its loops with those of them that
  // are idle.
  unsigned jobs = 1;
  Options options;
  // How the coefficient words are taken; where as doubles, the first word
  // of the batch that holds more than a double can is named in a warning
  // on errors, once.
  WordRules rules;
  // The first field of each line is its key, which the line's records carry.
  bool keyed = false;
  // How messages about reading the input name it.
  std::string inputName = "standard input";
  // When set, called with each polynomial line's result on the thread that
  // solved it, before the result is written; worker tells the threads apart,
  // below solvingThreads(jobs), and index is the line's place among the
  // polynomial lines, from 0. Its std::bad_alloc counts as running out of
  // memory.
  std::function<void(unsigned worker, long long index,
                     const NumberedSolution& result)>
      solved;
  // When set, called once on the calling thread when every line has been
  // read, solved and written and out flushed: not after a failed read,
  // memory running out or a failed write.
  std::function<void()> finished;
};

// The most threads that solve a batch of so many jobs, at least 1.
unsigned solvingThreads(unsigned jobs);

// Solves every polynomial line read from the file descriptor and writes the
// results to out in input order, the same bytes for any count of jobs. It
// begins writing before the input ends, writes every finished result before
// it waits for input, and holds only a bounded window of lines at a time.
// A failed read, or memory running out, ends the run after the results
// before it: one line on errors says why. Without records (Format::none),
// each line that failed gives its text error line on errors instead, as
// "Error! Line 7: ...", in input order. Returns 1 when a line failed or
// the run ended so, 0 otherwise; stops early once a write to out has failed.
int runBatch(int inputFd, const BatchSettings& settings, std::ostream& out,
             std::ostream& errors);

}  // namespace polyroots
