"""solve_many: the results of one solve per polynomial, in input order, the
same bits for every number of threads, and safe from many Python threads."""

import pickle
import threading

import numpy as np
import polyroots
import pytest
from polynomials import fingerprint, seeded_polynomials


@pytest.fixture(scope="module")
def polynomials():
    return seeded_polynomials(seed=11, count=600, orders=(1, 30)) + [[], [0, 0], [1, 0]]


def outcome(solution_or_error):
    if isinstance(solution_or_error, Exception):
        return type(solution_or_error), str(solution_or_error)
    if solution_or_error.status == "invalid_input":
        return ValueError, solution_or_error.message
    if solution_or_error.status == "no_factor_found":
        return polyroots.ConvergenceError, solution_or_error.message
    return fingerprint([solution_or_error])


@pytest.mark.parametrize("options", [{}, {"engine": "bairstow", "restarts": 0}])
def test_solve_many_gives_each_polynomials_solve_for_every_thread_count(polynomials, options):
    def solve(p):
        try:
            return polyroots.solve(p, **options)
        except (ValueError, polyroots.ConvergenceError) as error:
            return error

    expected = [outcome(solve(p)) for p in polynomials]
    assert ValueError in {e[0] for e in expected if isinstance(e, tuple)}
    if options:
        assert polyroots.ConvergenceError in {e[0] for e in expected if isinstance(e, tuple)}
    for jobs in (1, 8, None):
        results = polyroots.solve_many(polynomials, jobs=jobs, **options)
        assert [outcome(r) for r in results] == expected


def test_solve_many_on_one_and_eight_threads_agree_with_every_option(polynomials):
    for options in ({"polish": False}, {"bounds": False}, {"engine": "aberth"},
                    {"engine": "bairstow", "restarts": 0}):
        assert fingerprint(polyroots.solve_many(polynomials, jobs=1, **options)) == fingerprint(
            polyroots.solve_many(polynomials, jobs=8, **options)
        )


def test_every_form_of_a_polynomial_gives_the_same_bits(polynomials):
    forms = [
        [[int(c) for c in p] for p in polynomials],
        [tuple(p) for p in polynomials],
        [np.array(p) for p in polynomials],
        [np.array(p, dtype=np.int8) for p in polynomials],
        [np.array(p, dtype=">f8") for p in polynomials],
        [np.repeat(np.array(p), 2)[::2] for p in polynomials],
        [[np.float64(c) for c in p] for p in polynomials],
    ]
    expected = fingerprint(polyroots.solve_many(polynomials))
    for form in forms:
        assert fingerprint(polyroots.solve_many(form)) == expected


def test_a_2d_array_holds_one_polynomial_per_row_lower_orders_padded_with_zeros():
    rows = [[1, -6, 11, -6], [0, 1, -3, 2], [0, 0, 2, 1], [0, 0, 0, 0]]
    results = polyroots.solve_many(np.array(rows, dtype=np.int64), jobs=2)
    assert fingerprint(results) == fingerprint(polyroots.solve_many([r for r in rows]))
    assert [r.status for r in results] == ["solved"] * 3 + ["invalid_input"]
    assert polyroots.solve_many(np.zeros((0, 4))) == []
    assert [(r.status, r.message) for r in polyroots.solve_many(np.zeros((3, 0)))] == [
        ("invalid_input", "no coefficients given")] * 3


def test_many_python_threads_solving_at_once_get_the_same_results(polynomials):
    expected = fingerprint(polyroots.solve_many(polynomials, jobs=1, polish=True))
    outcomes = [None] * 12
    start = threading.Barrier(len(outcomes))

    def work(index):
        start.wait()
        if index % 2:
            outcomes[index] = fingerprint(polyroots.solve_many(polynomials, jobs=3, polish=True))
        else:
            outcomes[index] = fingerprint(
                polyroots.solve_many([p], jobs=1, polish=True)[0] for p in polynomials
            )

    threads = [threading.Thread(target=work, args=(i,)) for i in range(len(outcomes))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert all(outcome == expected for outcome in outcomes)


def test_solutions_pickle_bit_for_bit(polynomials):
    results = polyroots.solve_many(
        polynomials + [[1e-300, 1e300]], engine="bairstow", restarts=0)
    assert {r.status for r in results} == {"solved", "invalid_input", "no_factor_found"}
    assert results[-1].beyond_range.tolist() == [True]
    again = pickle.loads(pickle.dumps(results))
    assert fingerprint(again) == fingerprint(results)
    assert [repr(r) for r in again] == [repr(r) for r in results]
    assert [(r.engine, r.beyond_range.tolist()) for r in again] == [
        (r.engine, r.beyond_range.tolist()) for r in results]


def test_a_solution_is_made_by_the_solver_or_from_a_pickled_state(polynomials):
    solution = polyroots.solve(polynomials[0])
    constructor, arguments = solution.__reduce__()
    assert fingerprint([constructor(*arguments)]) == fingerprint([solution])
    with pytest.raises(TypeError, match="state of a pickled one"):
        polyroots.Solution()
    with pytest.raises(ValueError, match="not a pickled polyroots.Solution"):
        polyroots.Solution(("solved",))
