"""pip install . from the top of the tree: python/setup.py builds the
Python module, as it does for pip install ./python."""

import pathlib
import runpy

runpy.run_path(str(pathlib.Path(__file__).resolve().parent / "python" / "setup.py"))
