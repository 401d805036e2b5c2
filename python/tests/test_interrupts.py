"""Long calls as a person meets them: Ctrl-C raises KeyboardInterrupt while
the threads are still solving, and threads that cannot start mean fewer
threads, never a hang."""

import os
import resource
import signal
import subprocess
import sys
import time

import pytest

# Each call runs for minutes when left alone, far beyond the wait below.
LONG_CALLS = {
    "solve_many": (
        "p = [np.random.default_rng(1).uniform(-1, 1, 1000)] * 4000",
        "polyroots.solve_many(p, jobs=200, bounds=True)",
    ),
    "roots": (
        "p = np.random.default_rng(2).uniform(-1, 1, 1000001)",
        "polyroots.roots(p)",
    ),
    "solve": (
        "p = np.random.default_rng(3).uniform(-1, 1, 300001)",
        "polyroots.solve(p, bounds=True)",
    ),
}

# The child takes Ctrl-C as an interactive interpreter does, whatever it
# inherited: a shell without job control starts background commands with
# SIGINT ignored, and Python then raises no KeyboardInterrupt.
CHILD = """
import signal
import sys
import numpy as np
import polyroots
signal.signal(signal.SIGINT, signal.default_int_handler)
{setup}
print("ready", flush=True)
try:
    {call}
    print("finished")
except KeyboardInterrupt:
    print("interrupted")
"""


@pytest.mark.parametrize("name", LONG_CALLS)
def test_ctrl_c_raises_keyboard_interrupt_while_the_call_runs(name):
    setup, call = LONG_CALLS[name]
    child = subprocess.Popen(
        [sys.executable, "-c", CHILD.format(setup=setup, call=call)],
        stdout=subprocess.PIPE,
        text=True,
    )
    try:
        assert child.stdout.readline() == "ready\n"
        time.sleep(0.5)
        child.send_signal(signal.SIGINT)
        signalled = time.monotonic()
        output, _ = child.communicate(timeout=30)
    finally:
        child.kill()
        child.wait()
    print(f"{name}: ended {time.monotonic() - signalled:.2f} s after SIGINT")
    assert output == "interrupted\n"
    assert child.returncode == 0


def limit_address_space():
    resource.setrlimit(resource.RLIMIT_AS, (1_500_000 << 10, 1_500_000 << 10))


def as_nobody():
    """Root may start threads beyond a limit, so as root a child runs as
    nobody."""
    if os.geteuid() == 0:
        os.setgroups([])
        os.setgid(65534)
        os.setuid(65534)


def limit_threads_of_nobody():
    """Few threads start."""
    resource.setrlimit(resource.RLIMIT_NPROC, (16, 16))
    as_nobody()


@pytest.mark.parametrize(
    "limit", [limit_address_space, limit_threads_of_nobody], ids=["memory", "threads"]
)
def test_solve_many_solves_on_the_threads_that_start(limit):
    if limit is limit_threads_of_nobody:
        try:
            reach = subprocess.run(
                [sys.executable, "-c", "import polyroots"], preexec_fn=as_nobody
            ).returncode
        except OSError:
            reach = None
        if reach != 0:
            pytest.skip("the module is out of reach of the user nobody")
    code = (
        "import polyroots\n"
        "r = polyroots.solve_many([[1, -3, 2]] * 1000, jobs=400)\n"
        "print(len(r), sorted(r[999].roots.real))\n"
    )
    done = subprocess.run(
        [sys.executable, "-c", code],
        preexec_fn=limit,
        capture_output=True,
        text=True,
        timeout=60,
    )
    assert done.stderr == ""
    assert done.stdout == "1000 [1.0, 2.0]\n"
