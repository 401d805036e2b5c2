"""roots(p) stands in for numpy.roots."""

import numpy as np
import polyroots
import pytest


def matched(found, expected):
    """The distance from each expected root to the found root paired with
    it, the pairing one to one by nearest."""
    distances = np.abs(expected[:, None] - found[None, :])
    nearest = distances.argmin(axis=1)
    assert sorted(nearest.tolist()) == list(range(len(found)))
    return distances[np.arange(len(expected)), nearest]


@pytest.mark.parametrize("seed", range(20))
def test_roots_agree_with_numpy_on_well_separated_roots(seed):
    rng = np.random.default_rng(seed)
    # Real roots and complex pairs at least 0.25 apart.
    real = rng.choice(np.linspace(-3, 3, 25), size=rng.integers(1, 6), replace=False)
    grid = (np.linspace(-2, 2, 9)[:, None] + 1j * np.array([0.5, 1, 1.5, 2])).ravel()
    pairs = rng.choice(grid, size=rng.integers(0, 5), replace=False)
    coefficients = np.poly(np.concatenate([real, pairs, pairs.conj()])).real * rng.uniform(0.5, 4)
    found = polyroots.roots(coefficients)
    assert found.dtype == np.complex128
    assert matched(found, np.roots(coefficients)).max() < 1e-9


@pytest.mark.parametrize(
    "p, expected",
    [
        ([0, 0, 1, -3, 2], [2, 1]),  # leading zeros dropped
        ([1, -1, 0, 0], [1, 0, 0]),  # each trailing zero a root 0, at the end
        ([2, 0], [0]),
        ([5], []),  # a constant has no roots
        ((1, 2), [-2]),
        (np.array([1, 0, 1], dtype=np.int32), [1j, -1j]),
        (np.array([1, -2], dtype=np.float32), [2]),
        (np.array([[1, -3, 2]])[0], [2, 1]),
        ([True, True], [-1]),
    ],
)
def test_roots_takes_what_numpy_roots_takes(p, expected):
    found = polyroots.roots(p)
    assert found.dtype == np.complex128
    assert found.tolist() == [complex(e) for e in expected]
