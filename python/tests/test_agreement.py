"""The module gives the C++ library's results bit for bit: the program's
batch mode, which prints each double in its shortest exact form, is the
reference."""

import json
import math
import subprocess

import polyroots
import pytest
from polynomials import bits, seeded_polynomials

# Beside the seeded ones: a constant, roots at zero, and a root beyond the
# range of a double.
EXTRA = [[5.0], [1.0, -3.0, 2.0, 0.0, 0.0], [1e-300, 1e300]]


def number(value):
    """A double as the program prints it in JSON; null stands for an infinity."""
    return math.inf if value is None else value


@pytest.mark.parametrize(
    "flags, options",
    [
        ([], {}),
        (["--no-polish"], {"polish": False}),
        (["--engine", "aberth"], {"engine": "aberth"}),
        (["--sort", "real"], {"sort": "real"}),
        (["--sort", "magnitude", "--no-polish"], {"sort": "magnitude", "polish": False}),
        # Some polynomials find no factor, and orders above 20 are refused.
        (["--engine", "bairstow", "--restarts", "0"], {"engine": "bairstow", "restarts": 0}),
    ],
)
def test_solve_many_gives_the_programs_results(program, tmp_path, flags, options):
    polynomials = seeded_polynomials(seed=2024, count=400, orders=(1, 30)) + EXTRA
    batch = tmp_path / "batch.txt"
    batch.write_text("".join(" ".join(repr(c) for c in p) + "\n" for p in polynomials))
    output = subprocess.run(
        [program, "--batch", str(batch), "--format", "json", "--bounds", *flags],
        capture_output=True, text=True, check=False,
    ).stdout.splitlines()
    # parse_int keeps the sign of a zero printed as -0.
    expected = [json.loads(line, parse_int=float) for line in output]
    results = polyroots.solve_many(polynomials, **options)

    assert len(expected) == len(results) == len(polynomials)
    for line, result in zip(expected, results):
        if line["status"] == "error":
            assert result.status != "solved"
            assert result.message == line["message"]
            continue
        assert result.engine == line["engine"]
        beyond = line.get("beyond_range", [False] * len(line["roots"]))
        assert result.beyond_range.tolist() == beyond
        finite = ~result.beyond_range
        parts = [(number(re), number(im)) for re, im in line["roots"]]
        assert bits(result.roots[finite]) == bits(
            [complex(re, im) for (re, im), b in zip(parts, beyond) if not b])
        assert all(math.isinf(abs(root)) for root in result.roots[~finite])
        assert bits(result.radii) == bits([number(r) for r in line["radii"]])
        assert result.clusters.tolist() == line["clusters"]
    statuses = {r.status for r in results}
    assert "solved" in statuses and "invalid_input" in statuses
    if options.get("restarts") == 0:
        assert "no_factor_found" in statuses
    assert any(results[-1].beyond_range)
