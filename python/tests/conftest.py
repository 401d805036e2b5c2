import os
import pathlib

import pytest


@pytest.fixture(scope="session")
def program():
    """The built polyroots program, named by POLYROOTS_PROGRAM."""
    path = os.environ.get("POLYROOTS_PROGRAM")
    if not path or not pathlib.Path(path).is_file():
        pytest.fail("POLYROOTS_PROGRAM must name the built polyroots program")
    return path
