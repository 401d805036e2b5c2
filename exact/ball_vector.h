// Owners of Arb's vectors of complex balls and of magnitude bounds, so that
// every early return and exception frees them.
#pragma once

#include <acb.h>
#include <mag.h>

#include <cstddef>

namespace polyroots {

// A vector of complex balls, each 0 at first.
class BallVector {
 public:
  explicit BallVector(std::size_t size)
      : balls_(_acb_vec_init(static_cast<slong>(size))), size_(size) {}
  BallVector(const BallVector&) = delete;
  BallVector& operator=(const BallVector&) = delete;
  BallVector(BallVector&& other) noexcept
      : balls_(other.balls_), size_(other.size_) {
    other.balls_ = nullptr;
    other.size_ = 0;
  }
  ~BallVector() {
    if (balls_ != nullptr) _acb_vec_clear(balls_, static_cast<slong>(size_));
  }

  acb_ptr data() { return balls_; }
  acb_srcptr data() const { return balls_; }
  acb_ptr operator[](std::size_t i) { return balls_ + i; }
  acb_srcptr operator[](std::size_t i) const { return balls_ + i; }
  std::size_t size() const { return size_; }

 private:
  acb_ptr balls_;
  std::size_t size_;
};

// A vector of upper bounds of magnitudes, each 0 at first.
class MagnitudeVector {
 public:
  explicit MagnitudeVector(std::size_t size)
      : bounds_(_mag_vec_init(static_cast<slong>(size))), size_(size) {}
  MagnitudeVector(const MagnitudeVector&) = delete;
  MagnitudeVector& operator=(const MagnitudeVector&) = delete;
  MagnitudeVector(MagnitudeVector&& other) noexcept
      : bounds_(other.bounds_), size_(other.size_) {
    other.bounds_ = nullptr;
    other.size_ = 0;
  }
  ~MagnitudeVector() {
    if (bounds_ != nullptr) _mag_vec_clear(bounds_, static_cast<slong>(size_));
  }

  mag_ptr operator[](std::size_t i) { return bounds_ + i; }
  mag_srcptr operator[](std::size_t i) const { return bounds_ + i; }
  std::size_t size() const { return size_; }

 private:
  mag_ptr bounds_;
  std::size_t size_;
};

}  // namespace polyroots
