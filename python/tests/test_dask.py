"""The Dask recipe of docs/python.md: chunks of polynomials mapped over the
workers of a cluster with solve_many give one local solve_many's results."""

import numpy as np
import polyroots
import pytest
from polynomials import fingerprint, seeded_polynomials

distributed = pytest.importorskip("distributed")


def test_the_dask_recipe_on_two_worker_processes_gives_the_local_results():
    polys = seeded_polynomials(seed=5, count=3000)
    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, distributed.Client(cluster) as client:
        chunks = [polys[i : i + 250] for i in range(0, len(polys), 250)]
        futures = client.map(polyroots.solve_many, chunks)
        results = [s for chunk in client.gather(futures) for s in chunk]
        assert len(set(client.run(lambda: __import__("os").getpid()).values())) == 2
    assert fingerprint(results) == fingerprint(polyroots.solve_many(polys))
