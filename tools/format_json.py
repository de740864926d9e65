#!/usr/bin/env python3
"""Rewrites JSON data files in the house layout: nested objects indented,
anything that fits in 110 columns on one line. Usage: format_json.py FILE..."""

import argparse
import json
import sys

WIDTH = 110


def dump(value, indent=0):
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = [f'{pad}{json.dumps(k, ensure_ascii=False)}: {dump(v, indent + 2)}' for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("files", nargs="+", metavar="FILE", help="a JSON file, rewritten in place")
    for path in parser.parse_args().files:
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as error:
            sys.exit(f"{path}: {error}")
        with open(path, "w", encoding="utf-8") as f:
            f.write(dump(data) + "\n")


if __name__ == "__main__":
    main()
