"""Builds polyroots._core with CMake from the sources one level up, so that
the extension is compiled exactly as the library is, and packages it with
the Python files beside this script. pip runs it from this folder
(pip install ./python) or, through the setup.py at the top of the tree,
from there (pip install .)."""

import os
import pathlib
import re
import shutil
import subprocess
import sys

import pybind11
from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
SOURCES = HERE.parent
# The package's folder, relative to the folder pip runs in, as setuptools
# wants it.
PACKAGE = os.path.relpath(HERE / "polyroots")


def library_version():
    project = (SOURCES / "CMakeLists.txt").read_text()
    return re.search(r"project\(polyroots VERSION ([0-9.]+)", project).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        subprocess.run(
            [
                "cmake", "-S", str(SOURCES), "-B", str(build), "-G", "Ninja",
                "-DCMAKE_BUILD_TYPE=Release",
                "-DPOLYROOTS_PYTHON=ON",
                "-DPOLYROOTS_BUILD_PROGRAM=OFF",
                "-DPOLYROOTS_BUILD_TESTS=OFF",
                "-DPOLYROOTS_INSTALL=OFF",
                f"-DPython3_EXECUTABLE={sys.executable}",
                f"-Dpybind11_DIR={pybind11.get_cmake_dir()}",
            ],
            check=True,
        )
        env = dict(os.environ)
        env.setdefault("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "polyroots_python"],
            check=True,
            env=env,
        )
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / "polyroots" / target.name, target)


setup(
    version=library_version(),
    packages=["polyroots"],
    package_dir={"polyroots": PACKAGE},
    package_data={"polyroots": ["py.typed", "*.pyi"]},
    ext_modules=[Extension("polyroots._core", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
