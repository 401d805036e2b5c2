// The root density of a batch: roots counted into the window's pixels as the
// records are written, and the picture drawn at the end.
#include "app/batch_density.h"

#include <algorithm>

#include "app/picture_module_loader.h"
#include "app/picture_signals.h"

namespace polyroots {

BatchDensity::BatchDensity(const DensitySettings& settings, unsigned workers)
    : settings_(settings), tallies_(std::max(workers, 1u)) {
  if (settings_.window) {
    const std::lock_guard lock(mutex_);
    fixWindow(*settings_.window);
  }
}

void BatchDensity::fixWindow(const Window& given) {
  Window window = given;
  int height = settings_.height.value_or(0);
  if (!settings_.height) {
    height = heightForSquarePixels(window, settings_.width);
  } else if (!settings_.window) {
    window = windowWithSquarePixels(window, settings_.width, height);
  }
  density_ = std::make_unique<RootDensity>(window, settings_.width, height);
  // The roots that waited count as any others.
  tallies_[0] = std::make_unique<RootDensity::Tally>(*density_);
  std::size_t at = 0;
  for (const std::size_t size : waitingSizes_) {
    tallies_[0]->add({waiting_.data() + at, size});
    at += size;
  }
  sample_ = {};
  waiting_ = {};
  waitingSizes_ = {};
  // Set last: a thread that sees true skips the mutex and uses density_ at once.
  fixed_ = true;
}

void BatchDensity::add(unsigned worker, long long index,
                       const Solution& solution) {
  const bool solved = solution.status == Status::solved;
  if (!fixed_) {
    const std::lock_guard lock(mutex_);
    // Another thread may have fixed the window before this one got the lock; the roots then go to
    // the tally below.
    if (!fixed_) {
      if (solved) {
        waiting_.insert(waiting_.end(), solution.roots.begin(),
                        solution.roots.end());
        waitingSizes_.push_back(solution.roots.size());
        if (index < kDensitySampleSize) {
          sample_.insert(sample_.end(), solution.roots.begin(),
                         solution.roots.end());
        }
      }
      // Failed lines count too, or the sample would never fill.
      if (index < kDensitySampleSize && ++sampled_ == kDensitySampleSize) {
        fixWindow(windowHoldingNearlyAll(sample_));
      }
      return;
    }
  }
  if (!solved) return;
  // Each worker's own tally, made on its first root: only the workers that
  // run take memory.
  std::unique_ptr<RootDensity::Tally>& tally = tallies_[worker];
  if (!tally) tally = std::make_unique<RootDensity::Tally>(*density_);
  tally->add(solution.roots);
}

std::string BatchDensity::write() {
  if (!fixed_) {
    const std::lock_guard lock(mutex_);
    fixWindow(windowHoldingNearlyAll(sample_));
  }
  // Each tally's memory goes as soon as it is summed, before the picture
  // takes its own.
  for (auto& tally : tallies_) {
    if (tally) density_->add(*tally);
    tally.reset();
  }
  return drawDensityPicture(*density_, settings_.file, removedOnSignal());
}

}  // namespace polyroots
