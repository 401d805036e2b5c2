"""Every root of a polynomial with real or complex coefficients, with proven
error radii.

roots(p) is a drop-in for numpy.roots; solve(p) adds to each root a radius
within which a root provably lies and the size of the cluster it belongs to;
solve_many(polys) solves many polynomials on every core it may run on, and
solve_array(polys) gives their solutions as numpy arrays with one row per
polynomial. With the exact component, solve takes exact coefficients, and
expressions multiplied out exactly, gives multiplicities and, with digits=N,
every root to N correct significant digits as mpmath numbers.

Each function is a plain call that keeps no state, so it may be called from
any number of threads, and the functions and results pickle, so that Dask,
multiprocessing and joblib can ship them.
"""

from __future__ import annotations

import dataclasses
import math
from collections.abc import Iterable
from decimal import Decimal
from fractions import Fraction
from typing import Literal

import numpy as np
import numpy.typing as npt

from . import _core, _digits
from ._core import ConvergenceError, ExactSolution, Solution, __version__
from ._digits import DigitsSolution

Engine = Literal["auto", "bairstow", "aberth"]
Region = Literal["left", "right", "inside", "outside", "real", "upper"]
Sort = Literal["engine", "real", "magnitude"]

__all__ = [
    "ConvergenceError",
    "DigitsSolution",
    "ExactSolution",
    "Solution",
    "SolutionArrays",
    "__version__",
    "classify",
    "count_roots",
    "expand",
    "real_roots",
    "roots",
    "solve",
    "solve_array",
    "solve_many",
]


def expand(expression: str) -> npt.NDArray[np.float64] | npt.NDArray[np.complex128]:
    """The coefficients of a polynomial in x written as an expression.

    Parameters
    ----------
    expression : str
        Sums and differences of terms, products (``*`` or side by side),
        powers ``^`` by non-negative integers, parentheses, and numbers
        written as the program's coefficient words are, such as
        ``"(x-1)^3 (x+2)"``; i or j right after a number, or alone, is the
        imaginary unit, as in ``"(x - 2i)^2"``. The expansion computes in
        doubles, exactly for integer coefficients below 2^53; leading terms
        that cancel are dropped. A rational such as 1/3 is no double: solve
        with exact=True, classify, real_roots and count_roots expand
        exactly.

    Returns
    -------
    numpy.ndarray
        The coefficients, highest order first: float64, or complex128 for
        an expression with the imaginary unit.

    Raises
    ------
    ValueError
        When the expression is not a polynomial in x, with a message naming
        the position, from 1, and what was expected there.

    Examples
    --------
    >>> import polyroots
    >>> polyroots.expand("(x-1)^3 (x+2)")
    array([ 1., -1., -3.,  5., -2.])
    """
    return _core.expand(expression)


def _coefficients(p: npt.ArrayLike | str) -> npt.ArrayLike:
    return _core.expand(p) if isinstance(p, str) else p


def _is_complex(p: npt.ArrayLike) -> bool:
    """Whether p holds complex numbers: a complex array, or a sequence with a
    Python or numpy complex number in it."""
    if isinstance(p, np.ndarray):
        return p.dtype.kind == "c"
    if isinstance(p, (list, tuple)):
        return any(isinstance(c, (complex, np.complexfloating)) for c in p)
    return False


def roots(
    p: npt.ArrayLike | str,
    *,
    polish: bool = _core.default_polish,
    restarts: int = _core.default_restarts,
    engine: Engine = _core.default_engine,
    sort: Sort = _core.default_sort,
) -> npt.NDArray[np.complex128]:
    """Every root of a polynomial, as numpy.roots gives them.

    Parameters
    ----------
    p : array_like
        The real coefficients, highest order first: a 1-D sequence or array of
        numbers. Leading zeros are dropped, and each trailing zero adds a root
        0 at the end, as numpy.roots does. A str is an expression in x, as
        expand reads it. Complex coefficients (a complex array, or Python
        complex numbers in the sequence) are solved by the Aberth-Ehrlich
        engine; engine="bairstow" refuses them.
    polish : bool, optional
        Refine each isolated root by Newton steps in the extended format,
        kept only where proven no worse (the library's default, on); False
        with engine="bairstow" gives the console's roots bit for bit.
    restarts : int, optional
        How many further series of attempts a quadratic factor gets when its
        first series fails.
    engine : {"auto", "bairstow", "aberth"}, optional
        The method: Bairstow's with deflation (orders 1 to 20), the
        Aberth-Ehrlich simultaneous iteration (any order), or "auto", the
        library's default, which picks one per polynomial and turns to the
        other where the first answers poorly.
    sort : {"engine", "real", "magnitude"}, optional
        The order of the roots: as the engine found them (the default), by
        real part then imaginary part, or by modulus then argument in
        (-pi, pi]; each increasing, ties in the engine's order.

    Returns
    -------
    numpy.ndarray
        The n roots of the polynomial of order n, complex128, in the order
        sort asks for. A constant gives an empty array.

    Raises
    ------
    ValueError
        When p is not a 1-D sequence of finite real numbers, is empty or all
        zeros, or is of an order the engine does not solve.
    ConvergenceError
        When the solver finds no quadratic factor that fits.

    Examples
    --------
    >>> import polyroots
    >>> polyroots.roots([1, -6, 11, -6])
    array([3.+0.j, 2.+0.j, 1.+0.j])
    >>> polyroots.roots([0, 1, 0, -4, 0])
    array([ 2.+0.j, -2.+0.j,  0.+0.j])
    """
    p = _coefficients(p)
    if _is_complex(p):
        return _core.roots_complex(p, polish, restarts, engine, sort)
    return _core.roots(p, polish, restarts, engine, sort)


def _rational_word(value: Fraction) -> str:
    return f"{value.numerator}/{value.denominator}"


def _exact_words(p: object, exact: bool) -> list[str] | None:
    """The coefficients of p as words for the exact solve, highest order
    first with the leading zeros dropped, where p asks for it: an int beyond
    2^53, a Fraction, a Decimal or a str among them, or exact (exact,
    multiplicity or digits asked for).
    Each word is the coefficient exactly: a float as the rational it is, a
    complex number as its two parts so ("1/3-2/7i"), a str as written. None
    where the double solve takes p."""
    if isinstance(p, np.ndarray) and p.dtype != object:
        if not exact:
            return None
        kind = complex if p.dtype.kind == "c" else float
        items = list(np.asarray(p, dtype=kind).ravel()) if p.ndim == 1 else None
    elif isinstance(p, (str, bytes)) or not isinstance(p, Iterable):
        return None
    else:
        items = list(p)
    if items is None:
        return None
    words = []
    for c in items:
        if isinstance(c, str):
            words.append(c)
            exact = True
            continue
        if isinstance(c, (bool, np.bool_)):
            value = Fraction(int(c))
        elif isinstance(c, (int, np.integer)):
            value = Fraction(int(c))
            exact = exact or abs(int(c)) > 2**53
        elif isinstance(c, Fraction):
            value = c
            exact = True
        elif isinstance(c, Decimal):
            if not c.is_finite():
                return None
            value = Fraction(c)
            exact = True
        elif isinstance(c, (float, np.floating)):
            if not math.isfinite(float(c)):
                return None
            value = Fraction(float(c))
        elif isinstance(c, (complex, np.complexfloating)):
            z = complex(c)
            if not (math.isfinite(z.real) and math.isfinite(z.imag)):
                return None
            value = Fraction(z.real)
            if z.imag != 0:
                imag = Fraction(z.imag)
                sign = "-" if imag < 0 else "+"
                words.append(f"{_rational_word(value)}{sign}{_rational_word(abs(imag))}i")
                continue
        else:
            return None
        words.append(_rational_word(value))
    if not exact:
        return None
    while len(words) > 1 and _is_zero_word(words[0]):
        words.pop(0)
    return words


def _is_zero_word(word: str) -> bool:
    try:
        return Fraction(word) == 0
    except (ValueError, ZeroDivisionError):
        return False


def solve(
    p: npt.ArrayLike | str,
    *,
    bounds: bool = True,
    polish: bool = _core.default_polish,
    restarts: int = _core.default_restarts,
    engine: Engine = _core.default_engine,
    sort: Sort = _core.default_sort,
    multiplicity: bool = False,
    digits: int | None = None,
    exact: bool = False,
) -> Solution | ExactSolution | DigitsSolution:
    """Every root of a polynomial, each with a proven error radius.

    Parameters
    ----------
    p : array_like
        The real coefficients, highest order first: a 1-D sequence or array of
        numbers. Leading zeros are dropped, and each trailing zero gives a
        root exactly 0 at the end. A str is an expression in x, as expand
        reads it, expanded in doubles; with exact, multiplicity or digits it
        is multiplied out exactly by the exact component, every number as
        written, so that 1/3 stays 1/3 and 1e-400 is not 0, over the
        Gaussian rationals where it has the imaginary unit, as in
        "(x-i)^2". Complex coefficients (a complex array, or Python complex
        numbers in the sequence, or str words such as "1/3+2/7i") are solved
        by the Aberth-Ehrlich engine, with radii proven on them and no
        conjugate pairs; engine="bairstow" refuses them. With multiplicity,
        digits or exact, or a str among them, they are taken exactly, each
        part a rational, by the exact component.
    bounds : bool, optional
        Compute radii and clusters (default True).
    polish : bool, optional
        Refine each root that its disk isolates by Newton steps in the extended
        format, keeping the refined root only where it is proven at least as
        close to the true root (the library's default, on); False with
        engine="bairstow" gives the console's roots bit for bit.
    restarts : int, optional
        How many further series of attempts a quadratic factor gets when its
        first series fails.
    engine : {"auto", "bairstow", "aberth"}, optional
        The method: Bairstow's with deflation (orders 1 to 20), the
        Aberth-Ehrlich simultaneous iteration (any order), or "auto", the
        library's default, which picks one per polynomial and turns to the
        other where the first answers poorly.
    sort : {"engine", "real", "magnitude"}, optional
        The order of the roots: as the engine found them (the default), by
        real part then imaginary part, or by modulus then argument in
        (-pi, pi]; each increasing, ties in the engine's order;
        radii, clusters and beyond_range stay with their roots.
    multiplicity : bool, optional
        Give each distinct root once, with its exact multiplicity from the
        square-free factorization of the exact coefficients (default False).
    digits : int, optional
        Every root to at least this many correct significant digits (1 to
        100,000), refined in multiprecision from the double answer with
        every coefficient taken exactly, a float as the rational it is;
        the roots and radii come as mpmath numbers (mpmath is imported only
        then). Real or complex coefficients. Default None: the double
        answer.
    exact : bool, optional
        Take every coefficient exactly, by the exact component, as the
        command line's --exact does: a float (or each part of a complex
        number) as the rational it is, an expression multiplied out exactly,
        and prove each radius for those coefficients in ball arithmetic: an
        ExactSolution (default False; exact coefficients such as a Fraction
        or a str are taken so without it).

    Returns
    -------
    Solution or ExactSolution or DigitsSolution
        A DigitsSolution with digits: roots, a list of mpmath.mpc, each part
        the proven decimal to digits + 2 significant digits at a precision
        of some bits more; radii, a list of mpmath.mpf, each the radius of a
        closed disk around its root that holds the root, rounded up, at most
        about 10**-digits times the root's magnitude (0 where the root is
        exact); clusters, the size of each root's group of disks (a root
        of multiplicity k stands k times, or once with multiplicity);
        multiplicities; digits; precision, the bits of the parts; engine.
        An ExactSolution where p holds exact coefficients (an int beyond
        2^53, a fractions.Fraction, a decimal.Decimal or a str such
        as "1/3" or "1e-400", each taken exactly) or exact or multiplicity
        is set, in a polyroots with the exact component (FLINT and Arb): the
        roots of the doubles nearest to the exact coefficients, each radius
        proven for the exact ones, and its multiplicities. A Solution otherwise:
        roots: the n roots, complex128, in the order sort asks for.
        radii: for each root z a radius r such that the closed disk |x - z| <= r
        contains a root of the polynomial with exactly the given coefficients,
        every rounding included; inf where none could be proven.
        clusters: for each root the number of disks in its group of overlapping
        disks; a group of k disks holds exactly k roots counted with
        multiplicity, so 1 marks an isolated root and k > 1 a multiple root or
        a cluster of close roots.
        beyond_range: for each root whether its magnitude lies beyond the
        range of a double (its radius is then inf).
        engine: "bairstow" or "aberth", the method that found the roots.

    Raises
    ------
    ValueError
        When p is not a valid polynomial, with the solver's message, or an
        option has no such value; when exact, multiplicity or digits is
        asked of a polyroots without the exact component.
    ImportError
        When digits is asked for and mpmath is not installed.
    ConvergenceError
        When the solver finds no quadratic factor that fits.

    Examples
    --------
    The triple root of (x - 1)^3 is 1 to about five digits, its three disks
    forming one group:

    >>> import polyroots
    >>> s = polyroots.solve([1, -3, 3, -1])
    >>> s.roots
    array([1.+0.j, 1.+0.j, 1.+0.j])
    >>> s.clusters
    array([3, 3, 3])
    >>> [f"{r:.2e}" for r in s.radii]
    ['1.82e-11', '1.82e-11', '1.82e-11']
    """
    if digits is not None:
        digits = _digits.checked_digits(digits)
        mpmath = _digits.imported_mpmath()
    asked = [
        name
        for name, on in (
            ("exact", exact),
            ("multiplicity", multiplicity),
            ("digits", digits is not None),
        )
        if on
    ]
    # An expression that asks for the exact component is expanded by it.
    if not (isinstance(p, str) and asked):
        p = _coefficients(p)
    complex_coefficients = _is_complex(p)
    if complex_coefficients and not asked and not _holds_words(p):
        return _core.solve_complex(p, bounds, polish, restarts, engine, sort)
    if not _core.has_exact:
        if asked:
            raise ValueError(
                f"{asked[0]} needs the exact component (FLINT and Arb), which "
                "this polyroots was built without"
            )
        if complex_coefficients:
            return _core.solve_complex(p, bounds, polish, restarts, engine, sort)
        return _core.solve(p, bounds, polish, restarts, engine, sort)
    words = p if isinstance(p, str) else _exact_words(p, bool(asked))
    if words is None:
        solve_double = _core.solve_complex if complex_coefficients else _core.solve
        double = solve_double(p, bounds, polish, restarts, engine, sort)
        if asked:
            # What the double solve takes and the exact one cannot, such as
            # a coefficient of a type of its own with a float value.
            raise ValueError(
                "exact, multiplicity and digits take int, float, complex, "
                "Fraction, Decimal and str coefficients"
            )
        return double
    solution = _core.solve_exact(
        words, bounds, polish, restarts, engine, sort, multiplicity, digits or 0
    )
    if solution.status == "no_factor_found":
        raise ConvergenceError(solution.message)
    if digits is not None:
        return _digits.digits_solution(solution, digits, bounds, mpmath)
    return solution


def _holds_words(p: object) -> bool:
    """Whether p is a sequence with a str among its coefficients."""
    return isinstance(p, (list, tuple)) and any(isinstance(c, str) for c in p)


def _words_of(p: npt.ArrayLike | str) -> list[str] | str:
    """The coefficients of p as exact words, or an expression as its text,
    for the exact component, which expands it exactly and counts and
    classifies the roots of real coefficients only: the real roots are told
    by the conjugate pairs that complex coefficients lack."""
    if not _core.has_exact:
        raise ValueError(
            "this needs the exact component (FLINT and Arb), which this "
            "polyroots was built without"
        )
    words = p if isinstance(p, str) else _exact_words(p, True)
    if words is None:
        raise ValueError("p must be a 1-D sequence of finite real numbers")
    if not isinstance(words, str) and any(word.endswith(("i", "j")) for word in words):
        raise ValueError(
            "complex coefficients have no real roots told apart or counted: "
            "that takes the conjugate pairs of real ones"
        )
    return words


def _classified(p: npt.ArrayLike | str, multiplicity: bool, real_only: bool) -> ExactSolution:
    solution = _core.classify_exact(
        _words_of(p), _core.default_polish, _core.default_restarts, multiplicity, real_only
    )
    if solution.status != "solved":
        raise ConvergenceError(solution.message)
    return solution


def classify(p: npt.ArrayLike | str, *, multiplicity: bool = False) -> ExactSolution:
    """Every root, each with a proven radius and whether it is real.

    The coefficients are taken exactly, as solve takes exact ones, and an
    expression is multiplied out exactly. real[j] is proven on them: a real
    root has an imaginary part of exactly 0.

    Examples
    --------
    >>> import polyroots
    >>> polyroots.classify([1, -4, 5, -2], multiplicity=True).real
    array([ True,  True])
    """
    return _classified(p, multiplicity, False)


def real_roots(p: npt.ArrayLike | str, *, multiplicity: bool = False) -> ExactSolution:
    """The real roots alone, in increasing order, each with a proven radius.

    The coefficients are taken as classify takes them. Their count is
    exact: each root stands as often as its multiplicity, or once with
    multiplicity (its multiplicity in multiplicities).

    Examples
    --------
    numpy.roots with r[np.isreal(r)] keeps only 2 of (x - 1)^2 (x - 2):

    >>> import polyroots
    >>> polyroots.real_roots([1, -4, 5, -2]).roots
    array([1.+0.j, 1.+0.j, 2.+0.j])
    """
    return _classified(p, multiplicity, True)


def count_roots(p: npt.ArrayLike | str, region: Region) -> tuple[int, int]:
    """How many roots lie in a region, and how many on its boundary.

    Parameters
    ----------
    p : array_like or str
        The real coefficients, highest order first, each taken exactly; or
        an expression in x, as expand reads it, multiplied out exactly.
    region : {"left", "right", "inside", "outside", "real", "upper"}
        The open left or right half-plane (boundary the imaginary axis), the
        open unit disk or the outside of the closed one (boundary the unit
        circle), the real axis (boundary counted 0), or the open upper
        half-plane (boundary the real axis).

    Returns
    -------
    (count, boundary)
        The roots, with multiplicity, in the region and exactly on its
        boundary, decided exactly on the coefficients.

    Raises
    ------
    ValueError
        When p is not a valid polynomial or region no region.
    RuntimeError
        When a root lies too close to the boundary to be placed.

    Examples
    --------
    >>> import polyroots
    >>> polyroots.count_roots([1, 0, 0, 0, 0, 0, -1], "inside")
    (0, 6)
    """
    return _core.count_roots(_words_of(p), region)


def solve_many(
    polys: Iterable[npt.ArrayLike] | npt.NDArray[np.number],
    *,
    jobs: int | None = None,
    bounds: bool = True,
    polish: bool = _core.default_polish,
    restarts: int = _core.default_restarts,
    engine: Engine = _core.default_engine,
    sort: Sort = _core.default_sort,
) -> list[Solution]:
    """Solves many polynomials on several threads.

    Parameters
    ----------
    polys : iterable of array_like or 2-D array
        The polynomials, each as solve takes it; a 2-D array holds one per
        row, with leading zeros for lower orders.
    jobs : int, optional
        The number of threads; default one per core that the process may
        run on. At most twice those cores start, as on the command line, and
        fewer where the system allows fewer. The results are the same, bit
        for bit, for every number.
    bounds, polish, restarts, engine, sort
        As for solve.

    Returns
    -------
    list of Solution
        One per polynomial, in input order. A polynomial that fails does not
        stop the others: its Solution has the status "invalid_input" or
        "no_factor_found", why in reason and message, and no roots.

    Raises
    ------
    ValueError
        When polys is an array of other than 2 dimensions, jobs < 1, or an
        option has no such value.
    KeyboardInterrupt
        On Ctrl-C, within a fraction of a second: the threads stop, the
        solves under way among them. roots and solve stop so too.

    See Also
    --------
    solve_array : The same results as numpy arrays, one row per polynomial.

    Examples
    --------
    >>> import polyroots
    >>> [s.status for s in polyroots.solve_many([[1, -3, 2], [0, 0], [1, 1]], jobs=2)]
    ['solved', 'invalid_input', 'solved']
    """
    return _core.solve_many(polys, jobs, bounds, polish, restarts, engine, sort)


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class SolutionArrays:
    """The solutions of many polynomials as arrays, one row per polynomial.

    The arrays of roots are as wide as the highest order of the input; row i
    holds the orders[i] roots of polynomial i first, as solve_many's
    Solution i holds them, and padding after them.

    Attributes
    ----------
    roots : numpy.ndarray
        complex128, (rows, order): the roots of each row in the solver's
        order, then nan+nanj.
    radii : numpy.ndarray or None
        float64, (rows, order): the proven radius of each root (inf where
        none is proven), then nan; None without bounds.
    clusters : numpy.ndarray or None
        int64, (rows, order): the size of each root's group of disks, then
        0; None without bounds.
    beyond_range : numpy.ndarray
        bool, (rows, order): True for a root beyond the range of a double,
        False for the others and the padding.
    orders : numpy.ndarray
        int64, (rows,): the count of each row's roots, the order of its
        polynomial once leading zeros are dropped; 0 where it was not solved.
    status, reason, engine : numpy.ndarray
        str, (rows,): each row's Solution.status, Solution.reason and
        Solution.engine.
    messages : dict of int to str
        Why each row that was not solved failed, by its index; the rows
        solved are not in it.
    """

    roots: npt.NDArray[np.complex128]
    radii: npt.NDArray[np.float64] | None
    clusters: npt.NDArray[np.int64] | None
    beyond_range: npt.NDArray[np.bool_]
    orders: npt.NDArray[np.int64]
    status: npt.NDArray[np.str_]
    reason: npt.NDArray[np.str_]
    engine: npt.NDArray[np.str_]
    messages: dict[int, str]

    def __len__(self) -> int:
        return len(self.orders)

    def __repr__(self) -> str:
        solved = int(np.count_nonzero(self.status == "solved"))
        return (f"<polyroots.SolutionArrays: {len(self)} polynomials up to order "
                f"{self.roots.shape[1]}, {solved} solved>")


def solve_array(
    polys: Iterable[npt.ArrayLike] | npt.NDArray[np.number],
    *,
    jobs: int | None = None,
    bounds: bool = True,
    polish: bool = _core.default_polish,
    restarts: int = _core.default_restarts,
    engine: Engine = _core.default_engine,
    sort: Sort = _core.default_sort,
) -> SolutionArrays:
    """Solves many polynomials on several threads into numpy arrays.

    solve_many's results as arrays with one row per polynomial, made without
    a Python object per polynomial: the same roots, radii and clusters, bit
    for bit.

    Parameters
    ----------
    polys : 2-D array or iterable of array_like
        A 2-D array of one polynomial per row, highest coefficient first,
        the roots then as wide as a row less one (a row with leading zeros
        is of a lower order); or polynomials of mixed orders, each as solve
        takes it, the roots then as wide as the highest order among them.
        Solve polynomials of very different orders in separate calls, as
        every row is as wide as the widest.
    jobs : int, optional
        The number of threads; default all cores. The results are the same,
        bit for bit, for every number.
    bounds, polish, restarts, engine, sort
        As for solve; with sort, each row's radii, clusters and range flags
        stay with its roots.

    Returns
    -------
    SolutionArrays
        Row i for polynomial i. A polynomial that fails does not stop the
        others: its status is "invalid_input" or "no_factor_found", its order
        0, its row padding only, and messages[i] says why.

    Raises
    ------
    ValueError
        When polys is an array of other than 2 dimensions or of numbers that
        are not real, jobs < 1, or an option has no such value.
    KeyboardInterrupt
        On Ctrl-C, within a fraction of a second, the polynomials left
        unsolved.

    See Also
    --------
    solve_many : The same results as a list of Solution objects.

    Examples
    --------
    >>> import numpy as np
    >>> import polyroots
    >>> s = polyroots.solve_array(np.array([[1, -6, 11, -6], [0, 1, -3, 2], [0, 0, 0, 0]]))
    >>> s
    <polyroots.SolutionArrays: 3 polynomials up to order 3, 2 solved>
    >>> s.roots
    array([[ 3. +0.j,  2. +0.j,  1. +0.j],
           [ 2. +0.j,  1. +0.j, nan+nanj],
           [nan+nanj, nan+nanj, nan+nanj]])
    >>> s.orders
    array([3, 2, 0])
    >>> s.status
    array(['solved', 'solved', 'invalid_input'], dtype='<U15')
    >>> s.messages
    {2: 'every coefficient is 0'}
    >>> polyroots.solve_array([[1, -2], [1, -3, 2]], bounds=False).roots
    array([[ 2. +0.j, nan+nanj],
           [ 2. +0.j,  1. +0.j]])
    """
    return SolutionArrays(
        **_core.solve_array(polys, jobs, bounds, polish, restarts, engine, sort))
