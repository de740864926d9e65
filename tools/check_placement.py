#!/usr/bin/env python3
"""Checks a placement dump (rolvex --dump-placement FILE): the free lane never
holds an obstacle, a move keeps the old free lane clear too, moves go between
the middle lane and a side, and no gem lies on progress 0 or 1.
Usage: check_placement.py FILE. Exit status 1 on the first broken row."""

import argparse
import csv
import sys


def main(path):
    rows = 0
    previous = None
    try:
        f = open(path, newline="")
    except OSError as error:
        sys.exit(f"{path}: {error.strerror}")
    with f:
        reader = csv.DictReader(f)
        expected = ["progress", "freeLane", "lane0", "lane1", "lane2", "sideLeft", "sideRight"]
        if reader.fieldnames != expected:
            sys.exit(f"{path}: header is {reader.fieldnames}, expected {expected}")
        for row in reader:
            rows += 1
            progress, free = int(row["progress"]), int(row["freeLane"])
            lanes = [row["lane0"], row["lane1"], row["lane2"]]
            where = f"{path}:{reader.line_num}"
            if lanes[free].startswith("O"):
                sys.exit(f"{where}: free lane {free} blocked")
            if previous and progress == previous[0] + 1 and free != previous[1]:
                if lanes[previous[1]].startswith("O"):
                    sys.exit(f"{where}: old free lane {previous[1]} blocked on the move")
                if (free == 1) == (previous[1] == 1):
                    sys.exit(f"{where}: the free lane jumped from {previous[1]} to {free}")
            if progress < 2 and "S" in lanes:
                sys.exit(f"{where}: gem on progress {progress}")
            previous = (progress, free)
    print(f"{path}: {rows} pieces, free lane always open")


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("file", help="a CSV written by rolvex --dump-placement")
    main(parser.parse_args().file)
