#!/usr/bin/python3
"""Checks that builds take every outside file from debian-packages.txt.

Reads, for each build directory, what its configure settled on (CMake, the
compiler, the build tool and the packages found) and the files its compiles
and links read (Ninja's dependency log, the include directories and the
libraries of build.ninja); looks up the Debian
package of each file outside the source tree; and fails unless every one is a
package of the list or one the list depends on, so that installing the list
on a fresh Debian machine is enough to configure and build. With --groups,
only the packages of the named groups of the list count (`--groups build`
for a build that the build group alone must be enough for).

Usage: check_packages.py [--groups GROUP[,GROUP...]] BUILD_DIR...
"""

import glob
import os
import re
import subprocess
import sys

SOURCE_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PACKAGE_LIST = os.path.join(SOURCE_DIR, "debian-packages.txt")
OUTSIDE_PATH = re.compile(r"(?<![\w.-])/(?:usr|lib|lib64|bin|sbin|opt|etc)/[^\s:;\"'$]+")
# The cache entries of what the build needs; others, such as CMAKE_AR, name
# tools that CMake takes when it finds them and does without otherwise.
CACHE_ENTRY = re.compile(
    r"^(?:CMAKE_COMMAND|CMAKE_CXX_COMPILER|CMAKE_MAKE_PROGRAM|\w+_DIR)"
    r":(?:PATH|FILEPATH|INTERNAL)=(/.+)$")
BUILD_VARIABLE = re.compile(r"^\s+(?:FLAGS|INCLUDES|LINK_FLAGS|LINK_LIBRARIES|LINK_PATH) = ")


def listed_packages(groups=None):
    """The packages of the list, of the named groups only where given."""
    packages = []
    group = None
    with open(PACKAGE_LIST) as lines:
        for line in lines:
            line = line.strip()
            if line.startswith("[") and line.endswith("]"):
                group = line[1:-1]
            elif line and not line.startswith("#"):
                if groups is None or group in groups:
                    packages.append(line)
    return packages


def installed_closure(packages):
    """The packages and everything they depend on, as apt installs them."""
    output = subprocess.run(
        ["apt-cache", "depends", "--recurse", "--no-recommends",
         "--no-suggests", "--no-conflicts", "--no-breaks", "--no-replaces",
         "--no-enhances", *packages],
        check=True, capture_output=True, text=True).stdout
    return {line.split(":")[0] for line in output.splitlines()
            if line and not line.startswith((" ", "<"))}


def files_used(build_dir):
    files = set()
    with open(os.path.join(build_dir, "CMakeCache.txt")) as cache:
        for line in cache:
            match = CACHE_ENTRY.match(line.strip())
            if not match:
                continue
            path = match.group(1)
            if os.path.isdir(path):
                # A package's directory: the configuration files found in it.
                files.update(glob.glob(os.path.join(path, "*onfig.cmake")))
            elif os.path.isfile(path):
                files.add(path)
    deps = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"],
                          check=True, capture_output=True, text=True).stdout
    with open(os.path.join(build_dir, "build.ninja")) as build:
        text = deps + "".join(line for line in build
                              if BUILD_VARIABLE.match(line))
    files.update(OUTSIDE_PATH.findall(text))
    return {os.path.normpath(f) for f in files if os.path.isfile(f)}


def owners(paths):
    """The Debian package of each path that one holds."""
    found = {}
    if not paths:
        return found
    output = subprocess.run(["dpkg-query", "-S", *paths],
                            capture_output=True, text=True).stdout
    for line in output.splitlines():
        if line.startswith("diversion "):
            continue
        packages, _, path = line.partition(": ")
        found[path] = [p.strip().split(":")[0] for p in packages.split(",")]
    return found


def main(build_dirs, groups=None):
    packages = listed_packages(groups)
    if not packages:
        sys.exit(f"no packages in the groups {', '.join(groups)} of "
                 "debian-packages.txt")
    closure = installed_closure(packages)
    files = set()
    for build_dir in build_dirs:
        files |= {f for f in files_used(build_dir)
                  if not f.startswith(SOURCE_DIR + os.sep)}
    found = owners(sorted(files))
    # Links such as /usr/bin/c++ (an alternative) or /lib (merged into /usr)
    # belong to no package themselves; what they point to does.
    resolved = {f: os.path.realpath(f) for f in files if f not in found}
    found_resolved = owners(sorted(set(resolved.values())))
    source = "debian-packages.txt"
    if groups is not None:
        source += f" ({', '.join(groups)})"
    faults = []
    for path in sorted(files):
        packages = found.get(path) or found_resolved.get(resolved.get(path))
        if not packages:
            faults.append(f"{path}: not from any Debian package")
        elif not closure.intersection(packages):
            faults.append(f"{path}: from {', '.join(packages)}, which "
                          f"{source} does not bring")
    for fault in faults:
        print(fault, file=sys.stderr)
    print(f"{len(files)} files of {', '.join(build_dirs)} checked: "
          f"{'every one' if not faults else len(files) - len(faults)} "
          f"from {source}")
    return 1 if faults else 0


if __name__ == "__main__":
    arguments = sys.argv[1:]
    chosen = None
    if arguments[:1] == ["--groups"] and len(arguments) > 1:
        chosen = arguments[1].split(",")
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__.strip().splitlines()[-1])
    sys.exit(main(arguments, chosen))
