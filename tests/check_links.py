#!/usr/bin/python3
"""Checks that the relative links of the project's Markdown pages resolve.

Reads README.md, ARCHITECTURE.md and docs/*.md under the given source
directory, takes every inline link and image, [text](target) and
![alt](target), outside code, and fails unless each relative target names a
file or directory of the tree and each anchor (#part, alone or after a
Markdown file) names a heading of its page, as the headings' anchors are
made on the usual hosts: lower case, punctuation dropped, spaces to hyphens,
a repeated heading numbered -1, -2, ...

Usage: check_links.py SOURCE_DIR
"""

import glob
import os
import re
import sys
from urllib.parse import unquote

LINK = re.compile(r"!?\[(?:[^\]\\]|\\.)*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
FENCE = re.compile(r"^\s*(```|~~~)")
INDENTED_CODE = re.compile(r"^(?: {4}|\t)")
INLINE_CODE = re.compile(r"(`+)(?:(?!\1).)+?\1")
HEADING = re.compile(r"^ {0,3}(#{1,6})\s+(.*?)\s*#*\s*$")
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")


def pages(source_dir):
    names = ["README.md", "ARCHITECTURE.md"]
    found = [os.path.join(source_dir, n) for n in names
             if os.path.isfile(os.path.join(source_dir, n))]
    return found + sorted(glob.glob(os.path.join(source_dir, "docs", "*.md")))


def prose_lines(text):
    """The page's lines outside fenced and indented code, numbered from 1.
    An indented line is code after a blank line or another code line."""
    fence = None
    in_code = False
    previous_blank = True
    for number, line in enumerate(text.splitlines(), 1):
        opening = FENCE.match(line)
        if fence:
            if opening and opening.group(1) == fence:
                fence = None
        elif opening:
            fence = opening.group(1)
        else:
            in_code = bool(line.strip()) and bool(INDENTED_CODE.match(line)) \
                and (previous_blank or in_code)
            if not in_code:
                yield number, line
        previous_blank = not line.strip()


def slug(heading):
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)  # link text
    text = text.replace("`", "").lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    found = set()
    seen = {}
    with open(path, encoding="utf-8") as page:
        for _, line in prose_lines(page.read()):
            match = HEADING.match(line)
            if not match:
                continue
            base = slug(match.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
    return found


def faults_of(path, source_dir):
    faults = []
    with open(path, encoding="utf-8") as page:
        text = page.read()
    here = os.path.dirname(path)
    shown = os.path.relpath(path, source_dir)
    for number, line in prose_lines(text):
        for target in LINK.findall(INLINE_CODE.sub("", line)):
            if not target or EXTERNAL.match(target):
                continue
            file_part, _, anchor = target.partition("#")
            resolved = (os.path.normpath(os.path.join(here, unquote(file_part)))
                        if file_part else path)
            if not os.path.exists(resolved):
                faults.append(f"{shown}:{number}: {target}: no such file")
            elif anchor and resolved.endswith(".md") and \
                    unquote(anchor) not in anchors(resolved):
                faults.append(f"{shown}:{number}: {target}: no such heading")
    return faults


def main(source_dir):
    checked = pages(source_dir)
    faults = [f for path in checked for f in faults_of(path, source_dir)]
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(checked)} pages checked: "
          f"{'every link resolves' if not faults else f'{len(faults)} broken links'}")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    sys.exit(main(os.path.abspath(sys.argv[1])))
