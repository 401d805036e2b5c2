"""A Solution is made again only from a state that a solve could give: a
tampered or hand-built state, or pickle bytes, raise ValueError or TypeError
and never crash the interpreter."""

import math
import os
import subprocess
import sys
import textwrap

import polyroots
import pytest

# (status, reason, message, engine, roots, radii, clusters, beyond_range, found)
SOLVED = ("solved", "", "", "aberth", [1j, -1j, 2], [0.1, 0.1, 0.2], [1, 1, 1], [False] * 3, 3)


def tampered(**items):
    names = ["status", "reason", "message", "engine", "roots", "radii", "clusters",
             "beyond_range", "found"]
    return tuple(items.get(name, value) for name, value in zip(names, SOLVED))


def test_a_valid_hand_built_state_gives_its_solution():
    solution = polyroots.Solution(SOLVED)
    assert solution.roots.tolist() == [1j, -1j, 2]
    assert solution.clusters.tolist() == [1, 1, 1]
    assert polyroots.Solution(tampered(radii=[], clusters=[])).radii.size == 0


@pytest.mark.parametrize(
    "state, error, message",
    [
        # Once a segmentation fault in the repr: radii and clusters shorter than the roots.
        (tampered(radii=[0.1], clusters=[]), ValueError,
         "1 radii, 0 cluster sizes and 3 range flags for 3 roots"),
        (tampered(clusters=[1, 1]), ValueError, "for 3 roots"),
        (tampered(beyond_range=[False]), ValueError, "for 3 roots"),
        (tampered(clusters=[1, 4, 1]), ValueError, "cluster size is not from 1"),
        (tampered(clusters=[1, 0, 1]), ValueError, "cluster size is not from 1"),
        (tampered(clusters=[1, 2**40, 1]), ValueError, "each cluster size is out of range"),
        (tampered(radii=[0.1, math.nan, 0.2]), ValueError, "negative or not a number"),
        (tampered(radii=[0.1, -1.0, 0.2]), ValueError, "negative or not a number"),
        (tampered(roots=[1j, complex(math.inf, 0), 2]), ValueError, "root 1 is not a number"),
        (tampered(roots=[1j, complex(0, math.nan), 2]), ValueError, "root 1 is not a number"),
        (tampered(found=4), ValueError, "counts 4 roots found of 3"),
        (tampered(status="invalid_input"), ValueError, "reason does not fit"),
        (tampered(status="no_factor_found", message="no factor"), ValueError,
         "holds roots but is not solved"),
        (tampered(message="solved, yet a message"), ValueError, "message does not fit"),
        (tampered(engine="auto"), ValueError, "names no engine"),
        (tampered(engine="newton"), ValueError, "the engine 'newton' is not known"),
        (tampered(status="\ud800"), ValueError, "the status is not valid text"),
        (tampered(roots=[], radii=[], clusters=[], beyond_range=[], found=0), ValueError,
         "solved but holds no roots"),
        (SOLVED[:8], ValueError, "holds 8 items, not 9"),
        (tampered(status=b"solved"), TypeError, "the status must be a str, not bytes"),
        (tampered(roots="abc"), TypeError, "roots must be a list of complex numbers, not str"),
        (tampered(roots=[1j, "x", 2]), TypeError, "each root must be a complex number, not str"),
        (tampered(radii=[0.1, None, 0.2]), TypeError, "each radius must be a float, not NoneType"),
        (tampered(clusters=[1, 1.0, 1]), TypeError, "each cluster size must be an int, not float"),
        (tampered(beyond_range=[False, 0, False]), TypeError,
         "each range flag must be a bool, not int"),
        (tampered(found=3.0), TypeError, "the count found must be an int, not float"),
    ],
)
def test_a_state_no_solve_could_give_is_refused(state, error, message):
    with pytest.raises(error, match="^not a pickled polyroots.Solution: .*" + message):
        polyroots.Solution(state)


# Run in a child interpreter, so that a crash fails the test and not the runner.
FUZZ = textwrap.dedent(
    r"""
    import copy, faulthandler, io, math, pickle, random, resource
    import polyroots

    faulthandler.enable()
    rng = random.Random(20270104)

    polys = [[1, -3, 3, -1], [1e-300, 1e300], [1, 0, 1], [], [0, 0], [5], [2, 0, 0]]
    polys += [[rng.randint(-9, 9) or 1 for _ in range(rng.randint(2, 22))] for _ in range(60)]
    valid = []
    for options in ({}, {"bounds": False}, {"engine": "bairstow", "restarts": 0}):
        valid += [s.__reduce__()[1][0] for s in polyroots.solve_many(polys, **options)]
    assert {state[0] for state in valid} == {"solved", "invalid_input", "no_factor_found"}

    # A tampered length in pickle bytes may ask for gigabytes, which pickle
    # then fills: a bound on the address space makes that a MemoryError.
    with open("/proc/self/status") as status:
        size = next(int(line.split()[1]) for line in status if line.startswith("VmSize:"))
    bound = size * 1024 + (256 << 20)
    resource.setrlimit(resource.RLIMIT_AS, (bound, bound))

    odd = [None, 0, 1, -1, 3, 2**31, 2**70, True, 0.5, -0.0, math.nan, math.inf, -math.inf,
           1j, complex(math.nan, 0), complex(math.inf, 1), "", "solved", "invalid_input",
           "no_factor_found", "bairstow", "aberth", "auto", "wrong_order", "\ud800", b"x",
           [], [1], [1.0], [True], [1j], [None], [-1], [math.nan], (1,), {"a": 1}, object()]

    def tamper_list(items):
        items = list(items)
        move = rng.randrange(4)
        if move == 0 and items:
            del items[rng.randrange(len(items))]
        elif move == 1:
            items.insert(rng.randrange(len(items) + 1), rng.choice(items + odd))
        elif move == 2 and items:
            items[rng.randrange(len(items))] = rng.choice(odd)
        else:
            rng.shuffle(items)
        return rng.choice([items, tuple(items)])

    def tamper(state):
        state = list(state)
        for _ in range(rng.randint(1, 3)):
            i = rng.randrange(len(state) + 1)
            move = rng.randrange(4)
            if i == len(state):
                state = state[:-1] if move < 2 else state + [rng.choice(odd)]
            elif move == 0:
                state[i] = rng.choice(odd)
            elif move == 1 and isinstance(state[i], list):
                state[i] = tamper_list(state[i])
            elif move == 2:
                j = rng.randrange(len(state))
                state[i], state[j] = state[j], state[i]
            else:
                state[i] = copy.deepcopy(rng.choice(valid)[i % 9])
        return tuple(state)

    def fingerprint(s):
        return (s.status, s.reason, s.message, s.engine, s.roots.tobytes(), s.radii.tobytes(),
                s.clusters.tolist(), s.beyond_range.tolist())

    def exercise(s):
        repr(s)
        n = s.roots.size
        assert s.beyond_range.size == (n if s.status == "solved" else 0)
        assert s.radii.size in (0, n) and s.clusters.size == s.radii.size
        assert all(1 <= c <= n for c in s.clusters.tolist())
        assert fingerprint(pickle.loads(pickle.dumps(s))) == fingerprint(s)

    class OnlySolutions(pickle.Unpickler):
        def find_class(self, module, name):
            if (module, name) != ("polyroots._core", "Solution"):
                raise pickle.UnpicklingError("refused")
            return polyroots.Solution

    accepted = refused = 0
    for state in valid:
        exercise(polyroots.Solution(state))
    for _ in range(4000):
        try:
            s = polyroots.Solution(tamper(rng.choice(valid)))
        except (ValueError, TypeError):
            refused += 1
            continue
        accepted += 1
        exercise(s)
    for _ in range(4000):
        data = bytearray(pickle.dumps(polyroots.Solution(rng.choice(valid)),
                                      rng.randint(0, pickle.HIGHEST_PROTOCOL)))
        for _ in range(rng.randint(1, 4)):
            k = rng.randrange(len(data))
            data[k] = rng.randrange(256)
        try:
            s = OnlySolutions(io.BytesIO(bytes(data))).load()
        except Exception:
            refused += 1
            continue
        if isinstance(s, polyroots.Solution):
            accepted += 1
            exercise(s)
    print(accepted, refused)
    """
)


def test_tampered_states_and_pickles_are_refused_or_sound():
    # A tampered length in pickle bytes asks for a huge allocation, a
    # MemoryError, which AddressSanitizer, where the module is built with it,
    # would take for a fault.
    sanitizer = os.environ.get("ASAN_OPTIONS", "") + ":allocator_may_return_null=1"
    run = subprocess.run([sys.executable, "-c", FUZZ], capture_output=True, text=True,
                         env={**os.environ, "ASAN_OPTIONS": sanitizer}, timeout=300,
                         check=False)
    assert run.returncode == 0, run.stderr
    accepted, refused = map(int, run.stdout.split())
    # Both sides of the checks are reached.
    assert accepted > 100 and refused > 1000
