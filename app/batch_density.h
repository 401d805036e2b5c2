// The root density of a batch: every root of every solved polynomial
// counted into the pixels of a window, and drawn once the batch is done.
#pragma once

#include <atomic>
#include <complex>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "polyroots/picture.h"
#include "polyroots/polyroots.h"

namespace polyroots {

// Without a window given, the window is the one holding nearly all roots of
// the batch's first kDensitySampleSize polynomial lines, as they stand in the
// input; so it depends on the input alone, not on the threads, and so does
// the picture.
inline constexpr long long kDensitySampleSize = 4096;

class BatchDensity {
 public:
  // Counts for the given count of workers (threads that solve), numbered
  // from 0.
  BatchDensity(const DensitySettings& settings, unsigned workers);

  // Counts the roots of the polynomial line with the given index, from 0 in
  // input order, solved or not, on the worker's thread. Without a window
  // given, the roots of lines that come before the first kDensitySampleSize
  // are all in wait until they are: no more than the lines in flight, as the
  // lines come to the threads in input order.
  void add(unsigned worker, long long index, const Solution& solution);

  // After every line: draws the picture; empty, or one line saying why not.
  std::string write();

 private:
  void fixWindow(const Window& window);  // with mutex_ held

  DensitySettings settings_;
  std::unique_ptr<RootDensity> density_;
  std::vector<std::unique_ptr<RootDensity::Tally>> tallies_;
  // Until the window is fixed: the roots of the first lines, and of every
  // line counted before them.
  std::mutex mutex_;
  std::atomic<bool> fixed_ = false;
  long long sampled_ = 0;  // lines counted into the sample
  std::vector<std::complex<double>> sample_;
  std::vector<std::complex<double>> waiting_;
  std::vector<std::size_t> waitingSizes_;  // roots of each solved line
};

}  // namespace polyroots
