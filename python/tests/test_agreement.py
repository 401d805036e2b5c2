"""The module gives the C++ library's results bit for bit: the program's
batch mode, which prints each double in its shortest exact form, is the
reference."""

import json
import math
import subprocess

import numpy as np
import polyroots
import pytest
from polynomials import bits, seeded_polynomials


@pytest.mark.parametrize(
    "flags, options",
    [
        ([], {}),
        (["--no-polish"], {"polish": False}),
        # Without restarts some polynomials find no factor.
        (["--restarts", "0"], {"restarts": 0}),
    ],
)
def test_solve_many_gives_the_programs_results(program, tmp_path, flags, options):
    polynomials = seeded_polynomials(seed=2024, count=400)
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
    statuses = set()
    for line, result in zip(expected, results):
        statuses.add(result.status)
        if line["status"] == "error":
            assert result.status != "solved"
            assert result.message == line["message"]
            continue
        roots = np.array([complex(re, im) for re, im in line["roots"]])
        radii = np.array([math.inf if r is None else r for r in line["radii"]])
        assert bits(result.roots) == bits(roots)
        assert bits(result.radii) == bits(radii)
        assert result.clusters.tolist() == line["clusters"]
    assert "solved" in statuses and "invalid_input" in statuses
    if options.get("restarts") == 0:
        assert "no_factor_found" in statuses
