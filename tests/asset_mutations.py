#!/usr/bin/env python3
"""Damages each asset file in the ways files get damaged and starts the game on
each damaged copy: every start ends with exit status 2 and one line naming the
file, nothing crashes or hangs, and the data folder stays byte for byte as it
was. Usage: asset_mutations.py path/to/rolvex path/to/assets"""

import hashlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

FILES = ["game.json", "scene.json", "settings.json", "services.json", "screens.json"]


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


def deepest_number_path(doc, path=()):
    if isinstance(doc, bool):
        return None
    if isinstance(doc, (int, float)):
        return list(path)
    items = doc.items() if isinstance(doc, dict) else enumerate(doc) if isinstance(doc, list) else []
    for key, value in items:
        found = deepest_number_path(value, path + (key,))
        if found is not None:
            return found
    return None


def at(doc, path):
    for key in path[:-1]:
        doc = doc[key]
    return doc, path[-1]


def without_first_field(text):
    doc = json.loads(text)
    node, key = at(doc, first_key_path(doc))
    del node[key]
    return json.dumps(doc).encode()


def with_value(text, value):
    doc = json.loads(text)
    path = deepest_number_path(doc)
    if path is None:
        return None  # a file without numbers
    node, key = at(doc, path)
    node[key] = value
    return json.dumps(doc).encode()


MUTATIONS = [
    ("cut in half", lambda text: text.encode()[: len(text.encode()) // 2]),
    ("empty", lambda text: b""),
    ("an array, not an object", lambda text: b"[" + text.encode() + b"]"),
    ("first field missing", without_first_field),
    ("a number turned into text", lambda text: with_value(text, "seven")),
    ("a number past every range", lambda text: with_value(text, 1e308)),
    ("a negative huge integer", lambda text: with_value(text, -(2 ** 63))),
    ("nested 100,000 deep", lambda text: b"{\"x\":" * 100000 + b"1" + b"}" * 100000),
    ("bad UTF-8 in a string", lambda text: text.encode().replace(b'"', b'"\xff\xfe', 2)),
    ("a NUL byte", lambda text: text.encode()[:10] + b"\x00" + text.encode()[10:]),
]


def digest(folder):
    return {str(p.relative_to(folder)): hashlib.sha256(p.read_bytes()).hexdigest()
            for p in sorted(folder.rglob("*")) if p.is_file()}


def main():
    game, shipped = str(pathlib.Path(sys.argv[1]).resolve()), pathlib.Path(sys.argv[2])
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
        for file in FILES:
            text = (shipped / file).read_text()
            for name, mutate in MUTATIONS:
                assets = work / "assets"
                shutil.rmtree(assets, ignore_errors=True)
                shutil.copytree(shipped, assets)
                damaged = mutate(text)
                if damaged is None:
                    continue
                (assets / file).write_bytes(damaged)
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
                if len(lines) != 1 or file not in lines[0]:
                    problems.append(f"said {lines[:3]!r}")
                if digest(data) != before:
                    problems.append("the data folder changed")
                verdict = "ok  " if not problems else "FAIL"
                print(f"{verdict} {file}, {name}: " + ("; ".join(problems) if problems else lines[0][:150]))
                failures += bool(problems)
    print(f"{failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
