"""Each radius holds a root, and each group of disks as many roots as it
has disks, on polynomials built from known roots."""

import numpy as np
import polyroots
import pytest
from polynomials import every_root, from_roots

CASES = {
    "(x - 1)(x - 2)(x + 3)(x - 0.5)": ([1, 2, -3, 0.5], [1, 1, 1, 1]),
    "(x^2 + 1)(x^2 - 2x + 5)": ([1j, 1 + 2j], [1, 1, 1, 1]),
    "(x - 1)^3": ([1, 1, 1], [3, 3, 3]),
    "(x - 2)^2 (x + 1)": ([2, 2, -1], [2, 2, 1]),
    "(x^2 + 4)^2 (x - 3)": ([2j, 2j, 3], [2, 2, 2, 2, 1]),
    "order 12, halves from -3 to 3": ([k / 2 for k in range(-6, 7) if k], [1] * 12),
    "order 19, roots from 0.25 to 4.75 and a pair": (
        [k / 4 for k in range(1, 18)] + [0.5 + 0.25j], [1] * 19),
}


@pytest.mark.parametrize("polish", [False, True])
@pytest.mark.parametrize("name", CASES)
def test_every_disk_holds_a_true_root(name, polish):
    roots, clusters = CASES[name]
    solution = polyroots.solve(from_roots(roots), polish=polish)
    true = every_root(roots)
    distances = np.abs(solution.roots[:, None] - true[None, :]).min(axis=1)
    assert np.all(distances <= solution.radii)
    assert np.all(np.isfinite(solution.radii))
    assert sorted(solution.clusters.tolist()) == sorted(clusters)


def test_a_group_of_k_disks_holds_k_true_roots():
    roots = [1, 1, 1, 1 + 2**-10, 5, -2 + 1j]
    solution = polyroots.solve(from_roots(roots))
    true = every_root(roots)
    for size in set(solution.clusters.tolist()):
        members = solution.clusters == size
        inside = np.abs(true[:, None] - solution.roots[None, members]) <= solution.radii[members]
        # Disks of one size may form several groups of that size.
        assert inside.any(axis=1).sum() == members.sum()
