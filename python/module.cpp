// polyroots._core: the library's solve for Python. Coefficients come in as
// any 1-D sequence or array of real numbers, roots go out as numpy arrays,
// and solve_many spreads a list of polynomials over threads with the GIL
// released.
#include <pybind11/complex.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <complex>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "base/thread_pool.h"
#include "polyroots/polyroots.h"
#include "python/exact_binding.h"
#include "python/region_binding.h"

namespace py = pybind11;
using polyroots::Engine;
using polyroots::Options;
using polyroots::Reason;
using polyroots::Solution;
using polyroots::Sort;
using polyroots::Status;
using polyroots::ThreadPool;

namespace {

// Raised to Python as polyroots.ConvergenceError.
struct NotSolved : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using DoubleArray =
    py::array_t<double, py::array::c_style | py::array::forcecast>;

// The reason an array of this type holds no real numbers (bool, integer or
// floating point), or empty when it does.
std::string notRealReason(const py::dtype& dtype) {
  const char kind = dtype.kind();
  if (kind == 'c') return "coefficients must be real, not complex";
  if (kind == 'U' || kind == 'S')
    return "coefficients must be real numbers, not strings";
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') {
    return "coefficients must be real numbers, not " +
           py::str(static_cast<const py::handle&>(dtype)).cast<std::string>();
  }
  return {};
}

// One polynomial as given: where its coefficients lie in the buffer they
// were read into, highest order first with the leading zeros dropped as
// numpy.roots drops them, or why it is none.
struct Polynomial {
  std::size_t first = 0;
  std::size_t count = 0;
  Reason reason = Reason::none;
  std::string message;
};

Polynomial rejected(Reason reason, std::string message) {
  Polynomial polynomial;
  polynomial.reason = reason;
  polynomial.message = std::move(message);
  return polynomial;
}

// The polynomial of the coefficients at the end of the buffer from `first`
// on, its leading zeros taken out of the buffer.
Polynomial stripped(std::vector<double>& buffer, std::size_t first) {
  const auto start = buffer.begin() + static_cast<std::ptrdiff_t>(first);
  const auto highest =
      std::find_if(start, buffer.end(), [](double c) { return c != 0.0; });
  if (highest == buffer.end()) {
    const bool any = first < buffer.size();
    buffer.resize(first);
    return any ? rejected(Reason::zeroHighestCoefficient,
                          "every coefficient is 0")
               : rejected(Reason::wrongOrder, "no coefficients given");
  }
  buffer.erase(start, highest);
  Polynomial polynomial;
  polynomial.first = first;
  polynomial.count = buffer.size() - first;
  return polynomial;
}

Polynomial appended(const double* first, std::size_t count,
                    std::vector<double>& buffer) {
  const std::size_t start = buffer.size();
  buffer.insert(buffer.end(), first, first + count);
  return stripped(buffer, start);
}

// A list or tuple of Python floats and ints within 64 bits, read without
// numpy; the doubles are those numpy would make of it. Empty, and the
// buffer as it was, when p is anything else.
std::optional<Polynomial> readNumberList(py::handle p,
                                         std::vector<double>& buffer) {
  if (!PyList_CheckExact(p.ptr()) && !PyTuple_CheckExact(p.ptr()))
    return std::nullopt;
  const std::size_t start = buffer.size();
  const auto count =
      static_cast<std::size_t>(PySequence_Fast_GET_SIZE(p.ptr()));
  PyObject* const* items = PySequence_Fast_ITEMS(p.ptr());
  for (std::size_t i = 0; i < count; ++i) {
    PyObject* item = items[i];
    int overflow = 0;
    if (PyFloat_CheckExact(item)) {
      buffer.push_back(PyFloat_AS_DOUBLE(item));
    } else if (PyLong_CheckExact(item)) {
      const long long integer = PyLong_AsLongLongAndOverflow(item, &overflow);
      buffer.push_back(static_cast<double>(integer));
    } else {
      overflow = 1;
    }
    if (overflow != 0) {
      buffer.resize(start);
      return std::nullopt;
    }
  }
  return stripped(buffer, start);
}

// A 1-D C-contiguous array of doubles, read from its memory. Empty when p
// is anything else.
std::optional<Polynomial> readDoubleArray(py::handle p,
                                          std::vector<double>& buffer) {
  if (!py::isinstance<py::array_t<double>>(p)) return std::nullopt;
  const auto array = py::reinterpret_borrow<py::array_t<double>>(p);
  if (array.ndim() != 1 || (array.flags() & py::array::c_style) == 0)
    return std::nullopt;
  return appended(array.data(), static_cast<std::size_t>(array.size()), buffer);
}

// Reads one polynomial onto the end of the buffer: any 1-D sequence or array
// of real numbers. Input of another shape counts as of the wrong order, of
// another type as not a number.
Polynomial readPolynomial(py::handle p, std::vector<double>& buffer) {
  if (std::optional<Polynomial> numbers = readNumberList(p, buffer))
    return *std::move(numbers);
  if (std::optional<Polynomial> doubles = readDoubleArray(p, buffer))
    return *std::move(doubles);
  py::array array;
  try {
    array = py::isinstance<py::array>(p)
                ? py::reinterpret_borrow<py::array>(p)
                : py::module_::import("numpy").attr("asarray")(p);
  } catch (py::error_already_set& error) {
    if (!error.matches(PyExc_ValueError) && !error.matches(PyExc_TypeError))
      throw;
    return rejected(Reason::notANumber, py::str(error.value()));
  }
  if (array.ndim() != 1) {
    return rejected(Reason::wrongOrder,
                    "coefficients must be a 1-D sequence, not " +
                        std::to_string(array.ndim()) + "-D");
  }
  if (std::string reason = notRealReason(array.dtype()); !reason.empty()) {
    return rejected(Reason::notANumber, std::move(reason));
  }
  const DoubleArray doubles = DoubleArray::ensure(array);
  return appended(doubles.data(), static_cast<std::size_t>(doubles.size()),
                  buffer);
}

// The names Python sees for the library's enumerations, in snake case.
template <typename Enum>
using Names = std::initializer_list<std::pair<Enum, const char*>>;

constexpr Names<Status> kStatusNames = {
    {Status::solved, "solved"},
    {Status::invalidInput, "invalid_input"},
    {Status::noFactorFound, "no_factor_found"},
};

constexpr Names<Engine> kEngineNames = {
    {Engine::automatic, "auto"},
    {Engine::bairstow, "bairstow"},
    {Engine::aberth, "aberth"},
};

constexpr Names<Sort> kSortNames = {
    {Sort::engine, "engine"},
    {Sort::real, "real"},
    {Sort::magnitude, "magnitude"},
};

constexpr Names<Reason> kReasonNames = {
    {Reason::none, ""},
    {Reason::wrongOrder, "wrong_order"},
    {Reason::zeroHighestCoefficient, "zero_highest_coefficient"},
    {Reason::zeroConstantTerm, "zero_constant_term"},
    {Reason::notANumber, "not_a_number"},
    {Reason::infinite, "infinite"},
    {Reason::outOfRange, "out_of_range"},
    {Reason::invalidExpression, "invalid_expression"},
    {Reason::notReal, "not_real"},
};

template <typename Enum>
const char* nameOf(Enum value, Names<Enum> names) {
  for (const auto& [named, name] : names) {
    if (named == value) return name;
  }
  throw std::logic_error("an enumerator without a name");
}

template <typename Enum>
std::optional<Enum> valueNamed(const std::string& name, Names<Enum> names) {
  for (const auto& [value, named] : names) {
    if (name == named) return value;
  }
  return std::nullopt;
}

Options makeOptions(bool bounds, bool polish, int restarts,
                    const std::string& engine, const std::string& sort) {
  if (restarts < 0) {
    throw py::value_error("restarts must be 0 or more, not " +
                          std::to_string(restarts));
  }
  const std::optional<Engine> chosen = valueNamed(engine, kEngineNames);
  if (!chosen) {
    throw py::value_error(
        "engine must be 'auto', 'bairstow' or 'aberth', not '" + engine + "'");
  }
  const std::optional<Sort> order = valueNamed(sort, kSortNames);
  if (!order) {
    throw py::value_error(
        "sort must be 'engine', 'real' or 'magnitude', not '" + sort + "'");
  }
  Options options;
  options.engine = *chosen;
  options.sort = *order;
  options.bounds = bounds;
  options.polish = polish;
  options.restarts = restarts;
  return options;
}

void raiseUnlessSolved(const Solution& solution) {
  if (solution.status == Status::invalidInput)
    throw py::value_error(solution.message);
  if (solution.status != Status::solved) throw NotSolved(solution.message);
}

// A solution as its Python object holds it: the arrays packed into one
// block of doubles, so that making and freeing a result takes one allocation
// beside the object's own.
struct Result {
  Status status = Status::invalidInput;
  Reason reason = Reason::none;
  Engine engine = Engine::automatic;
  int found = 0;
  std::string message;
  // The real and imaginary parts of each root in turn, then the radii, the
  // cluster sizes and the range flags (1 or 0), every one of them exact.
  std::vector<double> values;
  std::size_t roots = 0;
  std::size_t radii = 0;
  std::size_t clusters = 0;
  std::size_t flags = 0;

  std::span<const double> part(std::size_t skip, std::size_t count) const {
    return std::span<const double>(values).subspan(skip, count);
  }
  std::span<const double> rootParts() const { return part(0, 2 * roots); }
  std::span<const double> radiusValues() const {
    return part(2 * roots, radii);
  }
  std::span<const double> clusterValues() const {
    return part(2 * roots + radii, clusters);
  }
  std::span<const double> flagValues() const {
    return part(2 * roots + radii + clusters, flags);
  }
};

// A Solution or a Result with the scalars of the other.
template <typename To, typename From>
To withScalarsOf(const From& from) {
  To to;
  to.status = from.status;
  to.reason = from.reason;
  to.engine = from.engine;
  to.found = from.found;
  to.message = from.message;
  return to;
}

Result packed(const Solution& solution) {
  auto result = withScalarsOf<Result>(solution);
  result.roots = solution.roots.size();
  result.radii = solution.radii.size();
  result.clusters = solution.clusters.size();
  result.flags = solution.beyondRange.size();
  std::vector<double>& values = result.values;
  values.reserve(2 * result.roots + result.radii + result.clusters +
                 result.flags);
  for (const std::complex<double>& root : solution.roots) {
    values.push_back(root.real());
    values.push_back(root.imag());
  }
  values.insert(values.end(), solution.radii.begin(), solution.radii.end());
  values.insert(values.end(), solution.clusters.begin(),
                solution.clusters.end());
  for (const bool flag : solution.beyondRange) values.push_back(flag ? 1 : 0);
  return result;
}

Solution unpacked(const Result& result) {
  auto solution = withScalarsOf<Solution>(result);
  const std::span<const double> parts = result.rootParts();
  for (std::size_t j = 0; j < parts.size(); j += 2)
    solution.roots.emplace_back(parts[j], parts[j + 1]);
  const std::span<const double> radii = result.radiusValues();
  solution.radii.assign(radii.begin(), radii.end());
  for (const double cluster : result.clusterValues())
    solution.clusters.push_back(static_cast<int>(cluster));
  for (const double flag : result.flagValues())
    solution.beyondRange.push_back(flag != 0);
  return solution;
}

// The Python object of a result: the Result in the object's own memory,
// made and freed without the further allocations and the registry entry of
// a bound class, which a batch of many results feels.
struct SolutionObject {
  PyObject base;
  Result result;
};

// The type of the results, made once as the module is loaded.
PyTypeObject* solutionType = nullptr;

py::object objectOf(Result&& result) {
  SolutionObject* object = PyObject_New(SolutionObject, solutionType);
  if (object == nullptr) throw py::error_already_set();
  new (&object->result) Result(std::move(result));
  return py::reinterpret_steal<py::object>(reinterpret_cast<PyObject*>(object));
}

Solution solvePolynomial(const Polynomial& polynomial,
                         std::span<const double> coefficients,
                         const Options& options) {
  if (polynomial.reason == Reason::none) {
    return polyroots::solve(
        coefficients.subspan(polynomial.first, polynomial.count), options);
  }
  Solution solution;
  solution.status = Status::invalidInput;
  solution.reason = polynomial.reason;
  solution.message = polynomial.message;
  return solution;
}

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
    for (py::ssize_t i = 0; i < doubles.shape(0); ++i)
      batch.add(appended(doubles.data(i, 0), width, batch.buffer()));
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

// Of a Solution or a Result.
template <typename Outcome>
std::string engineName(const Outcome& outcome) {
  return outcome.status == Status::solved ? nameOf(outcome.engine, kEngineNames)
                                          : "";
}

// The array of type T of the values, each converted.
template <typename T>
py::array_t<T> arrayOf(std::span<const double> values) {
  py::array_t<T> array(static_cast<py::ssize_t>(values.size()));
  std::transform(values.begin(), values.end(), array.mutable_data(),
                 [](double value) { return static_cast<T>(value); });
  return array;
}

py::array_t<std::complex<double>> rootArray(const Result& result) {
  py::array_t<std::complex<double>> roots(
      static_cast<py::ssize_t>(result.roots));
  const std::span<const double> parts = result.rootParts();
  std::copy(parts.begin(), parts.end(),
            reinterpret_cast<double*>(roots.mutable_data()));
  return roots;
}

std::string radiusText(double radius) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", radius);
  return text;
}

// A table of the roots, one line each with its radius and cluster size
// when they were computed, and a mark on each root beyond the double range.
std::string represent(const Solution& solution) {
  if (solution.status != Status::solved) {
    return "<polyroots.Solution " +
           std::string(nameOf(solution.status, kStatusNames)) + ": " +
           solution.message + ">";
  }
  std::vector<std::string> roots;
  std::size_t width = 4;
  for (const std::complex<double>& root : solution.roots) {
    roots.push_back(py::repr(py::cast(root)));
    width = std::max(width, roots.back().size());
  }
  const bool bounds = !solution.radii.empty();
  std::string text = "<polyroots.Solution by " + engineName(solution) + ": " +
                     std::to_string(roots.size()) +
                     (roots.size() == 1 ? " root" : " roots");
  if (bounds)
    text += "\n  " + std::string("root").append(width - 4, ' ') +
            "  radius    cluster";
  for (std::size_t j = 0; j < roots.size(); ++j) {
    text += "\n  " + roots[j];
    if (bounds) {
      const std::string radius = radiusText(solution.radii[j]);
      text += std::string(width - roots[j].size() + 2, ' ') + radius +
              std::string(radius.size() < 10 ? 10 - radius.size() : 1, ' ') +
              std::to_string(solution.clusters[j]);
    }
    if (j < solution.beyondRange.size() && solution.beyondRange[j]) {
      text += "  beyond double range";
    }
  }
  return text + ">";
}

py::tuple stateOf(const Solution& solution) {
  return py::make_tuple(nameOf(solution.status, kStatusNames),
                        nameOf(solution.reason, kReasonNames), solution.message,
                        nameOf(solution.engine, kEngineNames), solution.roots,
                        solution.radii, solution.clusters, solution.beyondRange,
                        solution.found);
}

template <typename Enum>
Enum pickledValue(const py::handle& name, Names<Enum> names) {
  const std::optional<Enum> value = valueNamed(name.cast<std::string>(), names);
  if (!value) throw py::value_error("not a pickled polyroots.Solution");
  return *value;
}

Solution fromState(const py::tuple& state) {
  if (state.size() != 9)
    throw py::value_error("not a pickled polyroots.Solution");
  Solution solution;
  solution.status = pickledValue(state[0], kStatusNames);
  solution.reason = pickledValue(state[1], kReasonNames);
  solution.message = state[2].cast<std::string>();
  solution.engine = pickledValue(state[3], kEngineNames);
  solution.roots = state[4].cast<std::vector<std::complex<double>>>();
  solution.radii = state[5].cast<std::vector<double>>();
  solution.clusters = state[6].cast<std::vector<int>>();
  solution.beyondRange = state[7].cast<std::vector<bool>>();
  solution.found = state[8].cast<int>();
  return solution;
}

constexpr const char* kSolutionDoc =
    R"(The roots of one polynomial, with their radii and clusters.

Attributes
----------
roots : numpy.ndarray
    The roots, complex128, in the solver's order; empty unless solved.
radii : numpy.ndarray
    float64, parallel to roots: the closed disk of radius radii[j] around
    roots[j] contains a root; inf where none is proven. Empty without bounds.
clusters : numpy.ndarray
    int64, parallel to roots: the size of the group of overlapping disks
    that the disk of roots[j] belongs to. Empty without bounds.
beyond_range : numpy.ndarray
    bool, parallel to roots: True for a root whose magnitude lies beyond
    the range of a double; its parts are then the nearest doubles, one of
    them infinite, and its radius is infinite. Empty unless solved.
engine : str
    The method that found the roots, "bairstow" or "aberth"; empty unless
    solved.
status : str
    "solved", "invalid_input" or "no_factor_found".
reason : str
    Why the input was rejected: "wrong_order" (too few or too many
    coefficients, or not a 1-D sequence), "zero_highest_coefficient",
    "zero_constant_term", "not_a_number" (or not a real number at all),
    "infinite" or "out_of_range" (dividing by the highest coefficient
    overflows); empty otherwise.
message : str
    Why the polynomial was not solved; empty when it was.

Results come from solve and solve_many; Solution(state) makes one again
from the state that pickle keeps (its __reduce__).
)";

const Result& resultOf(PyObject* object) {
  return reinterpret_cast<SolutionObject*>(object)->result;
}

void deallocate(PyObject* object) {
  PyTypeObject* type = Py_TYPE(object);
  reinterpret_cast<SolutionObject*>(object)->result.~Result();
  PyObject_Free(object);
  Py_DECREF(type);
}

// Runs make, which gives a new Python object, for a slot of the type: a C++
// exception becomes the Python error it stands for, and the slot null.
template <typename Make>
PyObject* translated(Make make) noexcept {
  try {
    return make().release().ptr();
  } catch (py::error_already_set& error) {
    error.restore();
  } catch (const py::builtin_exception& error) {
    error.set_error();
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::exception& error) {
    PyErr_SetString(PyExc_RuntimeError, error.what());
  }
  return nullptr;
}

// The result from its pickled state, the one argument the type takes:
// results are made by solve and solve_many, and by pickle from the state
// that __reduce__ gives.
PyObject* unpickled(PyTypeObject*, PyObject* arguments, PyObject* keywords) {
  return translated([&] {
    const auto given = py::reinterpret_borrow<py::tuple>(arguments);
    if ((keywords != nullptr && PyDict_GET_SIZE(keywords) > 0) ||
        given.size() != 1 || !py::isinstance<py::tuple>(given[0])) {
      throw py::type_error(
          "polyroots.Solution takes the state of a pickled one; solve and "
          "solve_many make them");
    }
    return objectOf(packed(fromState(given[0].cast<py::tuple>())));
  });
}

PyObject* reduced(PyObject* object, PyObject*) {
  return translated([object] {
    return py::make_tuple(py::handle(reinterpret_cast<PyObject*>(solutionType)),
                          py::make_tuple(stateOf(unpacked(resultOf(object)))));
  });
}

PyObject* representation(PyObject* object) {
  return translated(
      [object] { return py::str(represent(unpacked(resultOf(object)))); });
}

template <py::object (*get)(const Result&)>
PyObject* attribute(PyObject* object, void*) {
  return translated([object] { return get(resultOf(object)); });
}

py::object rootsOf(const Result& r) { return rootArray(r); }
py::object radiiOf(const Result& r) {
  return arrayOf<double>(r.radiusValues());
}
py::object clustersOf(const Result& r) {
  return arrayOf<std::int64_t>(r.clusterValues());
}
py::object flagsOf(const Result& r) { return arrayOf<bool>(r.flagValues()); }
py::object engineOf(const Result& r) { return py::str(engineName(r)); }
py::object statusOf(const Result& r) {
  return py::str(nameOf(r.status, kStatusNames));
}
py::object reasonOf(const Result& r) {
  return py::str(nameOf(r.reason, kReasonNames));
}
py::object messageOf(const Result& r) { return py::str(r.message); }

PyGetSetDef kSolutionAttributes[] = {
    {"roots", &attribute<&rootsOf>, nullptr, nullptr, nullptr},
    {"radii", &attribute<&radiiOf>, nullptr, nullptr, nullptr},
    {"clusters", &attribute<&clustersOf>, nullptr, nullptr, nullptr},
    {"beyond_range", &attribute<&flagsOf>, nullptr, nullptr, nullptr},
    {"engine", &attribute<&engineOf>, nullptr, nullptr, nullptr},
    {"status", &attribute<&statusOf>, nullptr, nullptr, nullptr},
    {"reason", &attribute<&reasonOf>, nullptr, nullptr, nullptr},
    {"message", &attribute<&messageOf>, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef kSolutionMethods[] = {
    {"__reduce__", &reduced, METH_NOARGS, "The state that pickle keeps."},
    {nullptr, nullptr, 0, nullptr},
};

py::object makeSolutionType() {
  PyType_Slot slots[] = {
      {Py_tp_dealloc, reinterpret_cast<void*>(&deallocate)},
      {Py_tp_new, reinterpret_cast<void*>(&unpickled)},
      {Py_tp_repr, reinterpret_cast<void*>(&representation)},
      {Py_tp_getset, kSolutionAttributes},
      {Py_tp_methods, kSolutionMethods},
      {Py_tp_doc, const_cast<char*>(kSolutionDoc)},
      {0, nullptr},
  };
  PyType_Spec layout{"polyroots._core.Solution",
                     static_cast<int>(sizeof(SolutionObject)), 0,
                     Py_TPFLAGS_DEFAULT, slots};
  PyObject* type = PyType_FromSpec(&layout);
  if (type == nullptr) throw py::error_already_set();
  solutionType = reinterpret_cast<PyTypeObject*>(type);
  return py::reinterpret_borrow<py::object>(type);
}

}  // namespace

PYBIND11_MODULE(_core, m) {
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
  polyroots::python::registerExactBinding(m);
  polyroots::python::registerRegionBinding(m);
}
