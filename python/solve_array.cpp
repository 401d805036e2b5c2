// solve_array: the polynomials read (the rows of an array in place, or the
// items of an iterable into one buffer), the arrays of the results made,
// and the rows solved and written into them by threads that take a few rows
// at a time, the calling thread among them, looking for signals as it goes.
#include "python/solve_array.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/shared_work.h"
#include "base/thread_pool.h"
#include "python/coefficients.h"
#include "python/names.h"

namespace py = pybind11;

namespace polyroots::python {
namespace {

// The most rows a thread takes at a time: enough that taking them costs
// little beside solving them. Fewer where each thread would take fewer than
// four times, so that the threads finish together.
constexpr std::size_t kMostRowsPerTake = 16;

// How often the calling thread looks for a signal as it solves: often
// enough that Ctrl-C stops the call at once, seldom enough that taking the
// GIL for it costs nothing.
constexpr auto kSignalInterval = std::chrono::milliseconds(20);

// The polynomials, by row: the rows of a 2-D array of doubles in place, or
// the items of an iterable read into one buffer.
class Input {
 public:
  explicit Input(py::handle polys) {
    if (py::isinstance<py::array>(polys) &&
        py::reinterpret_borrow<py::array>(polys).dtype().kind() != 'O') {
      readArray(py::reinterpret_borrow<py::array>(polys));
    } else {
      for (py::handle p : polys) {
        const Polynomial& polynomial =
            polynomials_.emplace_back(readPolynomial(p, buffer_));
        if (polynomial.count > 0)
          order_ = std::max(order_, polynomial.count - 1);
      }
      rows_ = polynomials_.size();
    }
  }

  std::size_t rows() const { return rows_; }
  // The highest order a row may have: the width of the results.
  std::size_t order() const { return order_; }

  // The solution of row i. Needs no GIL.
  Solution solved(std::size_t i, const Options& options) const {
    if (!inPlace_) return solvePolynomial(polynomials_[i], buffer_, options);
    const std::span<const double> row(array_.data() + i * width_, width_);
    return solvePolynomial(located(row, 0), row, options);
  }

 private:
  void readArray(const py::array& array) {
    if (array.ndim() != 2) {
      throw py::value_error(
          "polys must be a 2-D array with one polynomial per row, not " +
          std::to_string(array.ndim()) + "-D");
    }
    if (std::string reason = notRealReason(array.dtype()); !reason.empty())
      throw py::value_error(reason);
    array_ = DoubleArray::ensure(array);
    inPlace_ = true;
    rows_ = static_cast<std::size_t>(array_.shape(0));
    width_ = static_cast<std::size_t>(array_.shape(1));
    order_ = width_ > 0 ? width_ - 1 : 0;
  }

  bool inPlace_ = false;  // rows of array_, or polynomials_ in buffer_
  DoubleArray array_;
  std::size_t width_ = 0;
  std::vector<double> buffer_;
  std::vector<Polynomial> polynomials_;
  std::size_t rows_ = 0;
  std::size_t order_ = 0;
};

template <typename Enum>
constexpr std::size_t longestName(Names<Enum> names) {
  std::size_t longest = 1;
  for (const auto& [value, name] : names)
    longest = std::max(longest, std::char_traits<char>::length(name));
  return longest;
}

// A 1-D numpy array of rows strings of up to length characters.
py::array textArray(std::size_t rows, std::size_t length) {
  return py::array(py::dtype("U" + std::to_string(length)),
                   std::vector<py::ssize_t>{static_cast<py::ssize_t>(rows)});
}

// The results, one row per polynomial, written in place by the solving
// threads, each into rows of its own.
class Output {
 public:
  Output(std::size_t rows, std::size_t order, bool bounds)
      : order_(order),
        roots_(shape(rows, order)),
        flags_(shape(rows, order)),
        orders_(static_cast<py::ssize_t>(rows)),
        status_(textArray(rows, kStatusLength)),
        reason_(textArray(rows, kReasonLength)),
        engine_(textArray(rows, kEngineLength)),
        messages_(rows) {
    if (bounds) {
      radii_ = py::array_t<double>(shape(rows, order));
      clusters_ = py::array_t<std::int64_t>(shape(rows, order));
    }
    rootsData_ = roots_.mutable_data();
    flagsData_ = flags_.mutable_data();
    ordersData_ = orders_.mutable_data();
    statusData_ = static_cast<char32_t*>(status_.mutable_data());
    reasonData_ = static_cast<char32_t*>(reason_.mutable_data());
    engineData_ = static_cast<char32_t*>(engine_.mutable_data());
    if (bounds) {
      radiiData_ = radii_.mutable_data();
      clustersData_ = clusters_.mutable_data();
    }
  }

  // Writes the solution of row i. Needs no GIL.
  void write(std::size_t i, Solution&& solution) {
    const std::size_t n = solution.roots.size();
    if (n > order_) throw std::logic_error("more roots than the order");
    const std::size_t first = i * order_;
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    std::copy(solution.roots.begin(), solution.roots.end(), rootsData_ + first);
    std::fill(rootsData_ + first + n, rootsData_ + first + order_,
              std::complex<double>(kNaN, kNaN));
    std::copy(solution.beyondRange.begin(), solution.beyondRange.end(),
              flagsData_ + first);
    std::fill(flagsData_ + first + solution.beyondRange.size(),
              flagsData_ + first + order_, false);
    if (radiiData_ != nullptr) {
      std::copy(solution.radii.begin(), solution.radii.end(),
                radiiData_ + first);
      std::fill(radiiData_ + first + solution.radii.size(),
                radiiData_ + first + order_, kNaN);
      std::copy(solution.clusters.begin(), solution.clusters.end(),
                clustersData_ + first);
      std::fill(clustersData_ + first + solution.clusters.size(),
                clustersData_ + first + order_, 0);
    }
    ordersData_[i] = static_cast<std::int64_t>(n);
    writeText(statusData_ + i * kStatusLength, kStatusLength,
              nameOf(solution.status, kStatusNames));
    writeText(reasonData_ + i * kReasonLength, kReasonLength,
              nameOf(solution.reason, kReasonNames));
    writeText(engineData_ + i * kEngineLength, kEngineLength,
              engineName(solution).c_str());
    messages_[i] = std::move(solution.message);
  }

  // The arrays, and the messages of the rows not solved. Needs the GIL.
  py::dict arrays() const {
    py::dict messages;
    for (std::size_t i = 0; i < messages_.size(); ++i) {
      if (!messages_[i].empty()) messages[py::int_(i)] = messages_[i];
    }
    py::dict arrays;
    arrays["roots"] = roots_;
    arrays["radii"] = radiiData_ != nullptr ? py::object(radii_) : py::none();
    arrays["clusters"] =
        radiiData_ != nullptr ? py::object(clusters_) : py::none();
    arrays["beyond_range"] = flags_;
    arrays["orders"] = orders_;
    arrays["status"] = status_;
    arrays["reason"] = reason_;
    arrays["engine"] = engine_;
    arrays["messages"] = messages;
    return arrays;
  }

 private:
  static constexpr std::size_t kStatusLength = longestName(kStatusNames);
  static constexpr std::size_t kReasonLength = longestName(kReasonNames);
  static constexpr std::size_t kEngineLength = longestName(kEngineNames);

  static std::vector<py::ssize_t> shape(std::size_t rows, std::size_t order) {
    return {static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(order)};
  }

  // A name into a field of a str array: its characters, then zeros.
  static void writeText(char32_t* field, std::size_t length, const char* text) {
    const std::size_t size = std::strlen(text);
    std::copy(text, text + size, field);
    std::fill(field + size, field + length, U'\0');
  }

  std::size_t order_;
  py::array_t<std::complex<double>> roots_;
  py::array_t<bool> flags_;
  py::array_t<double> radii_;
  py::array_t<std::int64_t> clusters_;
  py::array_t<std::int64_t> orders_;
  py::array status_;
  py::array reason_;
  py::array engine_;
  std::vector<std::string> messages_;

  std::complex<double>* rootsData_ = nullptr;
  bool* flagsData_ = nullptr;
  double* radiiData_ = nullptr;
  std::int64_t* clustersData_ = nullptr;
  std::int64_t* ordersData_ = nullptr;
  char32_t* statusData_ = nullptr;
  char32_t* reasonData_ = nullptr;
  char32_t* engineData_ = nullptr;
};

// Raises the Python error of a signal that has come, such as the
// KeyboardInterrupt of Ctrl-C. Takes the GIL for it.
void raiseOnSignal() {
  const py::gil_scoped_acquire acquire;
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

// Solves every row into the output on threads threads, the calling thread,
// which has released the GIL, among them. The first failure, a signal's
// error included, stops every thread and is raised once all are done.
void solveRows(const Input& input, Output& output, std::size_t threads,
               const Options& options) {
  const std::size_t rows = input.rows();
  const std::size_t take =
      std::clamp<std::size_t>(rows / (4 * threads), 1, kMostRowsPerTake);
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<std::size_t> next = 0;
  std::atomic<bool> stopping = false;
  std::mutex mutex;
  std::exception_ptr failure;
  onThreads(threads, [&](std::size_t) {
    auto looked = std::chrono::steady_clock::now();
    try {
      while (!stopping.load(std::memory_order_relaxed)) {
        const std::size_t first = next.fetch_add(take);
        if (first >= rows) return;
        for (std::size_t i = first; i < std::min(rows, first + take); ++i) {
          output.write(i, input.solved(i, options));
          if (std::this_thread::get_id() == caller &&
              std::chrono::steady_clock::now() - looked >= kSignalInterval) {
            raiseOnSignal();
            looked = std::chrono::steady_clock::now();
          }
        }
      }
    } catch (...) {
      const std::lock_guard lock(mutex);
      if (!failure) failure = std::current_exception();
      stopping = true;
    }
  });
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

py::dict solveArray(py::handle polys, std::optional<int> jobs,
                    const Options& options) {
  if (jobs && *jobs < 1) {
    throw py::value_error("jobs must be 1 or more, not " +
                          std::to_string(*jobs));
  }
  const Input input(polys);
  Output output(input.rows(), input.order(), options.bounds);
  // As solve_many and the command line count them, and no more threads
  // than polynomials.
  const std::size_t threads = std::min<std::size_t>(
      jobs ? threadsForJobs(static_cast<unsigned>(*jobs)) : usableCores(),
      std::max<std::size_t>(1, input.rows()));
  {
    const py::gil_scoped_release release;
    solveRows(input, output, threads, options);
  }
  return output.arrays();
}

}  // namespace polyroots::python
