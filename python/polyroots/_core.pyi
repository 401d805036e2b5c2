# The compiled part of polyroots; the package's functions call these.
from collections.abc import Iterable
from typing import Any, Literal, Optional, Union

import numpy as np
import numpy.typing as npt

__version__: str
default_polish: bool
default_restarts: int
default_engine: Literal["auto", "bairstow", "aberth"]
default_sort: Literal["engine", "real", "magnitude"]
has_exact: bool

class ConvergenceError(ArithmeticError): ...

class Solution:
    @property
    def roots(self) -> npt.NDArray[np.complex128]: ...
    @property
    def radii(self) -> npt.NDArray[np.float64]: ...
    @property
    def clusters(self) -> npt.NDArray[np.int64]: ...
    @property
    def beyond_range(self) -> npt.NDArray[np.bool_]: ...
    @property
    def engine(self) -> Literal["", "bairstow", "aberth"]: ...
    @property
    def status(self) -> Literal["solved", "invalid_input", "no_factor_found"]: ...
    @property
    def reason(
        self,
    ) -> Literal[
        "",
        "wrong_order",
        "zero_highest_coefficient",
        "zero_constant_term",
        "not_a_number",
        "infinite",
        "out_of_range",
        "invalid_expression",
        "not_real",
    ]: ...
    @property
    def message(self) -> str: ...

class ExactSolution:
    @property
    def roots(self) -> npt.NDArray[np.complex128]: ...
    @property
    def radii(self) -> npt.NDArray[np.float64]: ...
    @property
    def clusters(self) -> npt.NDArray[np.int64]: ...
    @property
    def beyond_range(self) -> npt.NDArray[np.bool_]: ...
    @property
    def multiplicities(self) -> npt.NDArray[np.int64]: ...
    @property
    def real_parts(self) -> list[str]: ...
    @property
    def imag_parts(self) -> list[str]: ...
    @property
    def radius_texts(self) -> list[str]: ...
    @property
    def real(self) -> npt.NDArray[np.bool_]: ...
    @property
    def engine(self) -> Literal["bairstow", "aberth"]: ...
    @property
    def status(self) -> Literal["solved", "invalid_input", "no_factor_found"]: ...
    @property
    def message(self) -> str: ...

def solve_exact(
    p: Union[list[str], str],
    bounds: bool,
    polish: bool,
    restarts: int,
    engine: str,
    sort: str,
    multiplicity: bool,
    digits: int = 0,
) -> ExactSolution: ...
def classify_exact(
    p: Union[list[str], str], polish: bool, restarts: int, multiplicity: bool, real_only: bool
) -> ExactSolution: ...
def count_roots(p: Union[list[str], str], region: str) -> tuple[int, int]: ...
def roots(
    p: npt.ArrayLike, polish: bool, restarts: int, engine: str, sort: str
) -> npt.NDArray[np.complex128]: ...
def solve(
    p: npt.ArrayLike, bounds: bool, polish: bool, restarts: int, engine: str, sort: str
) -> Solution: ...
def solve_many(
    polys: Union[Iterable[npt.ArrayLike], npt.NDArray[np.number]],
    jobs: Optional[int],
    bounds: bool,
    polish: bool,
    restarts: int,
    engine: str,
    sort: str,
) -> list[Solution]: ...
def solve_array(
    polys: Union[Iterable[npt.ArrayLike], npt.NDArray[np.number]],
    jobs: Optional[int],
    bounds: bool,
    polish: bool,
    restarts: int,
    engine: str,
    sort: str,
) -> dict[str, Any]: ...
def expand(expression: str) -> Union[npt.NDArray[np.float64], npt.NDArray[np.complex128]]: ...
def roots_complex(
    p: npt.ArrayLike, polish: bool, restarts: int, engine: str, sort: str
) -> npt.NDArray[np.complex128]: ...
def solve_complex(
    p: npt.ArrayLike, bounds: bool, polish: bool, restarts: int, engine: str, sort: str
) -> Solution: ...
