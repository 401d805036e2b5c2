// polyroots._core: the library's solve for Python. Coefficients come in as
// any 1-D sequence or array of real numbers, roots go out as numpy arrays,
// and solve_many spreads a list of polynomials over threads with the GIL
// released; solve_array (solve_array.h) gives their results as arrays. The
// conversions live beside this file: coefficients.h reads coefficients,
// solution_object.h makes the results, solution_state.h pickles them.
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/thread_pool.h"
#include "polyroots/polyroots.h"
#include "python/coefficients.h"
#include "python/exact_binding.h"
#include "python/names.h"
#include "python/options.h"
#include "python/region_binding.h"
#include "python/solution_object.h"
#include "python/solve_array.h"

namespace py = pybind11;
using polyroots::Options;
using polyroots::Reason;
using polyroots::Solution;
using polyroots::ThreadPool;
using polyroots::python::appended;
using polyroots::python::DoubleArray;
using polyroots::python::makeOptions;
using polyroots::python::notRealReason;
using polyroots::python::objectOf;
using polyroots::python::packed;
using polyroots::python::Polynomial;
using polyroots::python::raiseUnlessSolved;
using polyroots::python::readPolynomial;
using polyroots::python::Result;
using polyroots::python::solvePolynomial;

namespace {

// How often a long call looks for signals, such as the KeyboardInterrupt
// of Ctrl-C, while threads solve.
constexpr auto kSignalInterval = std::chrono::milliseconds(20);

// Looks for signals with the GIL, the calling thread not holding it: true
// when a handler raised, its exception then set.
bool interrupted() {
  const py::gil_scoped_acquire gil;
  return PyErr_CheckSignals() != 0;
}

// From this count of coefficients up, a single solve runs on a thread of its
// own while the calling thread looks for signals; below it, it ends sooner
// than a person would notice.
constexpr std::size_t kInterruptibleSize = 100;

// solve(options) with the GIL released, for a polynomial of so many
// coefficients. A long one runs on a thread of its own, stopped through
// Options::stop on a signal, whose exception is then raised.
template <typename Solve>
Solution solveInterruptibly(std::size_t size, Options options,
                            const Solve& solve) {
  if (size < kInterruptibleSize) {
    const py::gil_scoped_release release;
    return solve(options);
  }
  std::stop_source stop;
  options.stop = stop.get_token();
  Solution solution;
  std::exception_ptr failure;
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  bool signalled = false;
  {
    const py::gil_scoped_release release;
    ThreadPool thread(1);
    thread.post([&](unsigned) {
      try {
        solution = solve(options);
      } catch (...) {
        failure = std::current_exception();
      }
      const std::lock_guard lock(mutex);
      done = true;
      finished.notify_one();
    });
    std::unique_lock lock(mutex);
    while (!finished.wait_for(lock, kSignalInterval, [&] { return done; })) {
      if (signalled) continue;
      lock.unlock();
      signalled = interrupted();
      if (signalled) stop.request_stop();
      lock.lock();
    }
  }
  if (signalled) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
  return solution;
}

// How many polynomials of solve_many make a block: read, handed to the
// solving threads and made into Python objects together. Few enough that
// the threads start while the rest is read and the objects are made while
// they go on solving; enough that the lock and the GIL change hands rarely.
constexpr std::size_t kBlockSize = 256;

// Polynomials as read, their coefficients in one buffer, and their results
// as the threads finish them.
struct Block {
  std::vector<double> coefficients;
  std::vector<Polynomial> polynomials;
  std::vector<Result> results;
  std::size_t solved = 0;  // guarded by the batch's mutex
};

// The polynomials of one solve_many call and their results. The calling
// thread reads the polynomials and hands each block to the solving threads
// as soon as it is read; then it makes the Python objects of the results,
// block after block, in input order, and looks for signals while it waits.
// Result i belongs to polynomial i whatever the number of threads.
class Batch {
 public:
  explicit Batch(Options options) : options_(std::move(options)) {
    options_.stop = stopSolving_.get_token();
  }

  // The buffer that the coefficients of the next polynomial go into.
  std::vector<double>& buffer() { return reading_->coefficients; }

  // The next polynomial, its coefficients in the buffer.
  void add(Polynomial polynomial) {
    reading_->polynomials.push_back(std::move(polynomial));
    if (reading_->polynomials.size() == kBlockSize) publish(false);
    // Reading is slow where many threads leave it little time: a signal is
    // seen after each polynomial, with the GIL held.
    if (PyErr_CheckSignals() != 0) throw py::error_already_set();
  }

  // Every polynomial is added.
  void finish() { publish(true); }

  // Solves the next polynomial that no thread has taken, once it is read;
  // false when none is left, or the batch stops.
  bool solveNext() {
    Block* block = nullptr;
    std::size_t k = 0;
    {
      std::unique_lock lock(mutex_);
      readable_.wait(lock,
                     [&] { return stopping_ || taken_ < available_ || read_; });
      if (stopping_ || taken_ == available_) return false;
      block = blocks_[taken_ / kBlockSize].get();
      k = taken_++ % kBlockSize;
    }
    try {
      block->results[k] = packed(solvePolynomial(
          block->polynomials[k], block->coefficients, options_));
    } catch (...) {
      stop(std::current_exception());
      return false;
    }
    {
      const std::lock_guard lock(mutex_);
      ++block->solved;
    }
    finished_.notify_one();
    return true;
  }

  // Stops the solving threads, the solves under way included, for the
  // failure of one or, when null, of the calling thread.
  void stop(std::exception_ptr failure) {
    {
      const std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::move(failure);
      stopping_ = true;
    }
    stopSolving_.request_stop();
    readable_.notify_all();
    finished_.notify_all();
  }

  // Once finished: makes the objects of the results as the threads solve
  // them, or, with none, solves them first; those made so far when a thread
  // fails. A signal whose handler raises stops the batch, and its exception
  // is raised.
  py::list collect(bool solveHere) {
    py::list objects;
    for (const std::unique_ptr<Block>& block : blocks_) {
      bool signalled = false;
      {
        py::gil_scoped_release release;
        std::unique_lock lock(mutex_);
        while (!stopping_ && block->solved < block->results.size()) {
          if (solveHere) {
            lock.unlock();
            solveNext();
            lock.lock();
          } else if (!finished_.wait_for(lock, kSignalInterval, [&] {
                       return stopping_ ||
                              block->solved == block->results.size();
                     })) {
            lock.unlock();
            signalled = interrupted();
            lock.lock();
            if (signalled) break;
          }
        }
      }
      if (signalled) {
        stop(nullptr);
        throw py::error_already_set();
      }
      if (stopping_) break;
      for (Result& result : block->results) {
        if (PyList_Append(objects.ptr(), objectOf(std::move(result)).ptr()))
          throw py::error_already_set();
      }
    }
    return objects;
  }

  // Once the solving threads are joined: raises what stopped one.
  void raiseFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  void publish(bool last) {
    reading_->results.resize(reading_->polynomials.size());
    {
      const std::lock_guard lock(mutex_);
      available_ += reading_->polynomials.size();
      blocks_.push_back(std::move(reading_));
      read_ = last;
    }
    readable_.notify_all();
    reading_ = std::make_unique<Block>();
  }

  Options options_;
  std::stop_source stopSolving_;  // stops the solves under way
  std::unique_ptr<Block> reading_ = std::make_unique<Block>();
  std::mutex mutex_;
  std::condition_variable readable_;  // more read, or all
  std::condition_variable finished_;  // one more solved
  // Guarded by mutex_:
  std::vector<std::unique_ptr<Block>> blocks_;
  std::size_t available_ = 0;  // polynomials read
  std::size_t taken_ = 0;      // polynomials taken by a thread
  bool read_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

// Reads the polynomials of solve_many into the batch: the rows of a 2-D
// numeric array, or the items of any other iterable, each of which may fail
// on its own.
void readPolynomials(py::handle polys, Batch& batch) {
  if (py::isinstance<py::array>(polys) &&
      py::reinterpret_borrow<py::array>(polys).dtype().kind() != 'O') {
    const auto array = py::reinterpret_borrow<py::array>(polys);
    if (array.ndim() != 2) {
      throw py::value_error(
          "polys must be a 2-D array with one polynomial per row, not " +
          std::to_string(array.ndim()) + "-D");
    }
    if (std::string reason = notRealReason(array.dtype()); !reason.empty()) {
      throw py::value_error(reason);
    }
    const DoubleArray doubles = DoubleArray::ensure(array);
    const auto width = static_cast<std::size_t>(doubles.shape(1));
    // Row i begins i * width doubles in; data(i, 0) refuses a width of 0.
    for (std::size_t i = 0; i < static_cast<std::size_t>(doubles.shape(0)); ++i)
      batch.add(appended(doubles.data() + i * width, width, batch.buffer()));
  } else {
    for (py::handle p : polys) batch.add(readPolynomial(p, batch.buffer()));
  }
  batch.finish();
}

py::list solveMany(py::handle polys, std::optional<int> jobs,
                   const Options& options) {
  if (jobs && *jobs < 1) {
    throw py::value_error("jobs must be 1 or more, not " +
                          std::to_string(*jobs));
  }
  // As on the command line, at most polyroots::kThreadsPerCore for each core
  // start: more only wait for each other, and for the lock and memory.
  std::size_t threads =
      jobs ? polyroots::threadsForJobs(static_cast<unsigned>(*jobs))
           : polyroots::usableCores();
  // No more threads than polynomials, where their number is known.
  if (const Py_ssize_t count = PyObject_LengthHint(polys.ptr(), -1); count >= 0)
    threads = std::min(threads, std::max<std::size_t>(1, count));
  else
    PyErr_Clear();
  Batch batch(options);
  py::list objects;
  {
    // The calling thread reads, makes the objects and looks for signals;
    // it solves only where no thread could start.
    ThreadPool pool(static_cast<unsigned>(threads));
    for (unsigned t = 0; t < pool.size(); ++t)
      pool.post([&batch](unsigned) {
        while (batch.solveNext()) {
        }
      });
    try {
      readPolynomials(polys, batch);
      objects = batch.collect(pool.size() == 0);
    } catch (...) {
      batch.stop(nullptr);
      throw;
    }
  }
  batch.raiseFailure();
  return objects;
}

template <typename T>
py::array_t<T> arrayOf(const std::vector<T>& values) {
  return py::array_t<T>(static_cast<py::ssize_t>(values.size()), values.data());
}

// numpy.roots: leading zeros dropped, and a constant has no roots; the
// library gives each trailing zero a root 0 at the end, as numpy.roots does.
py::array_t<std::complex<double>> roots(py::handle p, bool polish, int restarts,
                                        const std::string& engine,
                                        const std::string& sort) {
  std::vector<double> coefficients;
  const Polynomial polynomial = readPolynomial(p, coefficients);
  if (polynomial.reason != Reason::none)
    throw py::value_error(polynomial.message);
  if (polynomial.count == 1)
    return arrayOf(std::vector<std::complex<double>>{});
  const Solution solution = solveInterruptibly(
      coefficients.size(), makeOptions(false, polish, restarts, engine, sort),
      [&](const Options& options) {
        return polyroots::solve(coefficients, options);
      });
  raiseUnlessSolved(solution);
  return arrayOf(solution.roots);
}

using ComplexArray = py::array_t<std::complex<double>,
                                 py::array::c_style | py::array::forcecast>;

// A 1-D array of complex coefficients, its leading zeros dropped as
// numpy.roots drops them; a ValueError where there is none.
std::vector<std::complex<double>> complexCoefficients(const ComplexArray& p) {
  if (p.ndim() != 1) {
    throw py::value_error("coefficients must be a 1-D sequence, not " +
                          std::to_string(p.ndim()) + "-D");
  }
  const std::complex<double>* first = p.data();
  const std::complex<double>* end = first + p.size();
  if (first == end) throw py::value_error("no coefficients given");
  while (first != end && *first == 0.0) ++first;
  if (first == end) throw py::value_error("every coefficient is 0");
  return {first, end};
}

// The complex solve, with the GIL released around it.
Solution solveComplex(const std::vector<std::complex<double>>& coefficients,
                      const Options& options) {
  py::gil_scoped_release release;
  return polyroots::solve(coefficients, options);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  using namespace polyroots::python;
  m.doc() =
      "The compiled part of polyroots: the library's solve and its results.";
  m.attr("__version__") = polyroots::version();
  py::register_exception<NotSolved>(m, "ConvergenceError",
                                    PyExc_ArithmeticError)
      .doc() =
      "The solver found no quadratic factor that fits; args[0] holds its "
      "message.";

  const Options defaults;
  m.add_object("Solution", makeSolutionType());

  // The public functions, with their keywords, defaults and documentation,
  // are the package's Python functions that call these.
  m.attr("default_polish") = defaults.polish;
  m.attr("default_engine") = nameOf(defaults.engine, kEngineNames);
  m.attr("default_restarts") = defaults.restarts;
  m.attr("default_sort") = nameOf(defaults.sort, kSortNames);
  m.def("expand", [](const std::string& expression) -> py::array {
    polyroots::Expansion expansion = polyroots::expandExpression(expression);
    if (expansion.reason != Reason::none) {
      throw py::value_error(expansion.message);
    }
    if (!expansion.complexCoefficients.empty()) {
      return arrayOf(expansion.complexCoefficients);
    }
    return arrayOf(expansion.coefficients);
  });
  m.def(
      "roots_complex",
      [](const ComplexArray& p, bool polish, int restarts,
         const std::string& engine, const std::string& sort) {
        const std::vector<std::complex<double>> coefficients =
            complexCoefficients(p);
        if (coefficients.size() == 1) {
          return arrayOf(std::vector<std::complex<double>>{});
        }
        const Solution solution = solveComplex(
            coefficients, makeOptions(false, polish, restarts, engine, sort));
        raiseUnlessSolved(solution);
        return arrayOf(solution.roots);
      },
      py::arg("p"), py::arg("polish"), py::arg("restarts"), py::arg("engine"),
      py::arg("sort"));
  m.def(
      "solve_complex",
      [](const ComplexArray& p, bool bounds, bool polish, int restarts,
         const std::string& engine, const std::string& sort) {
        const Solution solution =
            solveComplex(complexCoefficients(p),
                         makeOptions(bounds, polish, restarts, engine, sort));
        raiseUnlessSolved(solution);
        return objectOf(packed(solution));
      },
      py::arg("p"), py::arg("bounds"), py::arg("polish"), py::arg("restarts"),
      py::arg("engine"), py::arg("sort"));
  m.def("roots", &roots, py::arg("p"), py::arg("polish"), py::arg("restarts"),
        py::arg("engine"), py::arg("sort"));
  m.def(
      "solve",
      [](py::handle p, bool bounds, bool polish, int restarts,
         const std::string& engine, const std::string& sort) {
        std::vector<double> coefficients;
        const Polynomial polynomial = readPolynomial(p, coefficients);
        const Solution solution = solveInterruptibly(
            coefficients.size(),
            makeOptions(bounds, polish, restarts, engine, sort),
            [&](const Options& options) {
              return solvePolynomial(polynomial, coefficients, options);
            });
        raiseUnlessSolved(solution);
        return objectOf(packed(solution));
      },
      py::arg("p"), py::arg("bounds"), py::arg("polish"), py::arg("restarts"),
      py::arg("engine"), py::arg("sort"));
  m.def(
      "solve_many",
      [](py::handle polys, std::optional<int> jobs, bool bounds, bool polish,
         int restarts, const std::string& engine, const std::string& sort) {
        return solveMany(polys, jobs,
                         makeOptions(bounds, polish, restarts, engine, sort));
      },
      py::arg("polys"), py::arg("jobs"), py::arg("bounds"), py::arg("polish"),
      py::arg("restarts"), py::arg("engine"), py::arg("sort"));
  m.def(
      "solve_array",
      [](py::handle polys, std::optional<int> jobs, bool bounds, bool polish,
         int restarts, const std::string& engine, const std::string& sort) {
        return solveArray(polys, jobs,
                          makeOptions(bounds, polish, restarts, engine, sort));
      },
      py::arg("polys"), py::arg("jobs"), py::arg("bounds"), py::arg("polish"),
      py::arg("restarts"), py::arg("engine"), py::arg("sort"));
  polyroots::python::registerExactBinding(m);
  polyroots::python::registerRegionBinding(m);
}
