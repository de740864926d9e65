#!/usr/bin/env python3
"""Fails when a file includes a floor above its own, or when game code
includes SDL, OpenGL or mbedtls, or when an example includes more than the
engine (platform/ and foundation/). Usage: check_floors.py [SOURCE_ROOT]"""
import argparse
import pathlib
import re
import sys

# Bottom up; a file may include its own floor and the ones below it.
FLOORS = ["platform", "foundation", "definitions", "progress", "gameplay",
          "services", "economy", "screens", "scenes"]
SYSTEM_ONLY_IN_PLATFORM = re.compile(r'#\s*include\s*<(SDL|GL/|GLES|epoxy|openssl/|mbedtls/)')
LOCAL_INCLUDE = re.compile(r'#\s*include\s*"([a-z]+)/')


def floor_of(relative: pathlib.Path):
    """The floor a file lives on, or None for files above every floor (main.cpp)."""
    head = relative.parts[0]
    return FLOORS.index(head) if head in FLOORS else None


def check(root: pathlib.Path):
    problems = []
    for top in ("src", "tests"):
        base = root / top
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(base)
            own = floor_of(relative)
            text = path.read_text(encoding="utf-8")
            for number, line in enumerate(text.splitlines(), 1):
                where = f"{path.relative_to(root)}:{number}"
                match = LOCAL_INCLUDE.match(line.strip())
                if match and match.group(1) in FLOORS and own is not None:
                    target = FLOORS.index(match.group(1))
                    if target > own:
                        problems.append(f"{where}: {FLOORS[own]}/ includes {match.group(1)}/, a floor above it")
                if SYSTEM_ONLY_IN_PLATFORM.match(line.strip()) and top == "src" and own != 0:
                    problems.append(f"{where}: only platform/ may include {line.strip()}")
    return problems


def check_examples(root: pathlib.Path):
    """The examples are templates on the engine: they include platform/ and foundation/ only."""
    problems = []
    for path in sorted((root / "examples").glob("*.cpp")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = LOCAL_INCLUDE.match(line.strip())
            if match and match.group(1) not in FLOORS[:2]:
                problems.append(f"{path.relative_to(root)}:{number}: an example includes {match.group(1)}/, "
                                "past the engine's public headers")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("root", nargs="?", type=pathlib.Path, default=pathlib.Path(__file__).resolve().parent.parent,
                        help="the source tree (default: this checkout)")
    root = parser.parse_args().root
    if not (root / "src").is_dir():
        sys.exit(f"{root}: no src/ folder there")
    problems = check(root) + check_examples(root)
    for problem in problems:
        print(problem)
    if not problems:
        print("floor order: every include points down")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
