"""The link check on a small tree: what resolves passes, and each broken link
is reported with its page and line."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_links  # noqa: E402

README = """\
# Title

[guide](docs/guide.md) [its part](docs/guide.md#the-c-api-in-brief)
[repeated](docs/guide.md#notes-1) [licence](LICENSE) [folder](docs/)
[here](#title) [web](https://example.invalid/x.md) ![image](docs/a%20b.png)
[missing](docs/gone.md)
`[in code](nowhere.md)`

    [indented code](nowhere.md)

```
[fenced](nowhere.md)
```
"""

GUIDE = """\
# Guide

## The C++ API, in brief

## Notes

## Notes

[back](../README.md#title) [wrong part](../README.md#no-such-part)
[self](#guide)
"""


def write(root, name, text=""):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def test_reports_each_broken_link_and_nothing_else(tmp_path, capsys):
    root = str(tmp_path)
    write(root, "README.md", README)
    write(root, "docs/guide.md", GUIDE)
    write(root, "docs/a b.png")
    write(root, "LICENSE")
    assert check_links.main(root) == 1
    reported = capsys.readouterr().err.splitlines()
    assert reported == [
        "README.md:6: docs/gone.md: no such file",
        "docs/guide.md:9: ../README.md#no-such-part: no such heading",
    ]


def test_passes_the_tree_once_mended(tmp_path):
    root = str(tmp_path)
    write(root, "README.md", README.replace("[missing](docs/gone.md)", ""))
    write(root, "docs/guide.md", GUIDE.replace("#no-such-part", "#title"))
    write(root, "docs/a b.png")
    write(root, "LICENSE")
    assert check_links.main(root) == 0
