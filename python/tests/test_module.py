"""The module's version, docstring examples and type stubs."""

import ast
import doctest
import pathlib
import subprocess

import polyroots
import polyroots._core


def test_version_is_the_programs(program):
    version = subprocess.run([program, "--version"], capture_output=True, text=True, check=True)
    assert version.stdout == f"polyroots {polyroots.__version__}\n"


def test_the_docstring_examples_run():
    result = doctest.testmod(polyroots)
    assert result.attempted > 0 and result.failed == 0


def test_help_on_solve_explains_the_radius_and_the_cluster_count():
    assert "radius" in polyroots.solve.__doc__ and "clusters" in polyroots.solve.__doc__


def test_the_stubs_declare_what_the_module_holds():
    package = pathlib.Path(polyroots.__file__).parent
    assert (package / "py.typed").is_file()
    stub = ast.parse((package / "_core.pyi").read_text())
    declared = {node.name for node in stub.body if isinstance(node, (ast.FunctionDef, ast.ClassDef))}
    declared |= {node.target.id for node in stub.body if isinstance(node, ast.AnnAssign)}
    assert declared == {name for name in dir(polyroots._core) if not name.startswith("_")} | {
        "__version__"
    }
    solution = next(node for node in stub.body if getattr(node, "name", "") == "Solution")
    assert {node.name for node in solution.body} == {
        name for name in dir(polyroots.Solution) if not name.startswith("_")
    }
