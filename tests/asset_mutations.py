#!/usr/bin/env python3
"""Damages each asset file in the ways files get damaged and starts the game on
each damaged copy: every start ends with exit status 2 and one line naming the
file (and the field, where one field was damaged), nothing crashes or hangs,
and the data folder stays byte for byte as it was. Usage: asset_mutations.py path/to/rolvex path/to/assets"""

import argparse
import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

def asset_files(shipped):
    """Every JSON file of the assets, so a file added later is damaged too."""
    return sorted(str(p.relative_to(shipped)) for p in shipped.rglob("*.json"))


def first_key_path(doc):
    """The path to the first key of the first object found, depth first."""
    if isinstance(doc, dict) and doc:
        return [next(iter(doc))]
    if isinstance(doc, list):
        for i, item in enumerate(doc):
            inner = first_key_path(item)
            if inner:
                return [i] + inner
    return None


def first_path(doc, wanted, path=()):
    """The path to the first value, depth first, that `wanted` picks."""
    if path and wanted(doc):
        return list(path)
    items = doc.items() if isinstance(doc, dict) else enumerate(doc) if isinstance(doc, list) else []
    for key, value in items:
        found = first_path(value, wanted, path + (key,))
        if found is not None:
            return found
    return None


def is_number(value):
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def field_name(path):
    """A field's name as the game's loaders write it: keys joined by dots, [i] for an element."""
    name = ""
    for key in path:
        name += f"[{key}]" if isinstance(key, int) else ("." if name else "") + key
    return name


def field_names(path):
    """The names an error may give the damaged field: its own, or its array's for an element
    (a [min, max] pair is judged whole)."""
    names = [field_name(path)]
    if isinstance(path[-1], int) and len(path) > 1:
        names.append(field_name(path[:-1]))
    return names


def at(doc, path):
    for key in path[:-1]:
        doc = doc[key]
    return doc, path[-1]


def replaced(text, wanted, value):
    """The first value `wanted` picks replaced by `value` (bytes spliced in as they are), with the
    field's path; None when the file has no such value."""
    doc = json.loads(text)
    path = first_path(doc, wanted)
    if path is None:
        return None
    node, key = at(doc, path)
    if isinstance(value, bytes):
        node[key] = "\x00splice\x00"
        return json.dumps(doc).encode().replace(b'"\\u0000splice\\u0000"', value), path
    node[key] = value
    return json.dumps(doc).encode(), path


def unnamed(damaged):
    """The damage alone, for kinds the parser refuses before any field is read."""
    return damaged[0] if damaged is not None else None


def without_first_field(text):
    doc = json.loads(text)
    path = first_key_path(doc)
    node, key = at(doc, path)
    del node[key]
    return json.dumps(doc).encode(), path


def wrong_element(text):
    """The first element of an array turned into a value of another kind."""
    doc = json.loads(text)
    path = first_path(doc, lambda v: isinstance(v, list) and v)
    if path is None:
        return None
    path = path + [0]
    node, key = at(doc, path)
    node[key] = 7 if isinstance(node[key], (dict, str)) else {"x": 1}
    return json.dumps(doc).encode(), path


# Each kind of damage gives the damaged bytes, or them with the path of the field
# damaged (the error line must name it), or None where the file has nothing to damage.
MUTATIONS = [
    ("cut in half", lambda text: text.encode()[: len(text.encode()) // 2]),
    ("empty", lambda text: b""),
    ("an array, not an object", lambda text: b"[" + text.encode() + b"]"),
    ("first field missing", without_first_field),
    ("a number turned into text", lambda text: replaced(text, is_number, "seven")),
    ("a text turned into a number", lambda text: replaced(text, lambda v: isinstance(v, str), 7)),
    ("a text where an array is expected", lambda text: replaced(text, lambda v: isinstance(v, list), "seven")),
    ("an object turned into text", lambda text: replaced(text, lambda v: isinstance(v, dict), "seven")),
    ("an array element of the wrong type", wrong_element),
    ("a number past every range", lambda text: replaced(text, is_number, 1e308)),
    ("a negative huge integer", lambda text: replaced(text, is_number, -(2 ** 63))),
    # Past a double the parser itself refuses it, at a line and column.
    ("a number past a double", lambda text: unnamed(replaced(text, is_number, b"1e400"))),
    ("nested 100,000 deep", lambda text: b"{\"x\":" * 100000 + b"1" + b"}" * 100000),
    ("bad UTF-8 in a string", lambda text: text.encode().replace(b'"', b'"\xff\xfe', 2)),
    ("a NUL byte", lambda text: text.encode()[:10] + b"\x00" + text.encode()[10:]),
]


def digest(folder):
    return {str(p.relative_to(folder)): hashlib.sha256(p.read_bytes()).hexdigest()
            for p in sorted(folder.rglob("*")) if p.is_file()}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", type=pathlib.Path, help="the built rolvex")
    parser.add_argument("assets", type=pathlib.Path, help="the shipped assets folder")
    arguments = parser.parse_args()
    game, shipped = str(arguments.game.resolve()), arguments.assets
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    failures = 0
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        data = work / "data"
        # A data folder with a record in it, to show that nothing touches it.
        subprocess.run([game, "--headless", "--frames", "60", "--data-dir", str(data)], env=env,
                       capture_output=True, timeout=120)
        before = digest(data)
        files = asset_files(shipped)
        probes = 0
        for file in files:
            text = (shipped / file).read_text()
            for name, mutate in MUTATIONS:
                damaged = mutate(text)
                if damaged is None:
                    continue
                damaged, field = damaged if isinstance(damaged, tuple) else (damaged, None)
                assets = work / "assets"
                shutil.rmtree(assets, ignore_errors=True)
                shutil.copytree(shipped, assets)
                (assets / file).write_bytes(damaged)
                probes += 1
                try:
                    done = subprocess.run([game, "--headless", "--frames", "1", "--assets", str(assets),
                                           "--data-dir", str(data)], env=env, capture_output=True,
                                          timeout=60)
                    status, err = done.returncode, done.stderr.decode(errors="replace")
                except subprocess.TimeoutExpired:
                    status, err = None, "(hung)"
                lines = [line for line in err.splitlines() if line.strip() and not line.startswith("[Log]")]
                problems = []
                if status != 2:
                    problems.append(f"exit {status}")
                if len(lines) != 1 or pathlib.Path(file).name not in lines[0]:
                    problems.append(f"said {lines[:3]!r}")
                elif field is not None and not any(f" {name}:" in lines[0] for name in field_names(field)):
                    problems.append(f"did not name the field {field_name(field)}: {lines[0][:200]!r}")
                if digest(data) != before:
                    problems.append("the data folder changed")
                verdict = "ok  " if not problems else "FAIL"
                print(f"{verdict} {file}, {name}: " + ("; ".join(problems) if problems else lines[0][:150]))
                failures += bool(problems)
        print(f"{probes} probes: {len(files)} files ({', '.join(files)}) x {len(MUTATIONS)} kinds of damage, "
              "less the kinds a file has nothing for")
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
