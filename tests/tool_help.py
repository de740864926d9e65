#!/usr/bin/env python3
"""Every tool answers --help and -h with a usage line naming it and exit status 0, and
does none of its work: the scripts of tools/ and fuzz/ and the test scripts of tests/,
found by listing those folders, so a tool added later is held to it too. The programs
a tool's work starts (cmake, apt-get, sox, git, ...) are stand-ins here that note any
call. Usage: tool_help.py path/to/source"""

import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# What building, installing, measuring or generating would start.
WORK = ["apt-get", "sudo", "dpkg-query", "cmake", "ctest", "ninja", "git", "taskset", "sox", "soxi",
        "node", "npm", "emcc", "chromium", "rsvg-convert", "openssl"]
FOLDERS = {"tools": ("*.sh", "*.py"), "fuzz": ("*.sh", "*.py"), "tests": ("*.py",)}
USAGE = re.compile(r"^usage:\s*(\S.*)$", re.IGNORECASE | re.MULTILINE)


def tools(root):
    found = []
    for folder, patterns in FOLDERS.items():
        for pattern in patterns:
            found += (root / folder).glob(pattern)
    return sorted(found)


def stand_ins(folder, log):
    for name in WORK:
        program = folder / name
        program.write_text(f'#!/bin/sh\necho "{name} $*" >> "{log}"\nexit 1\n')
        program.chmod(0o755)


def faults(tool, flag, work, stubs, log):
    """What is wrong with `tool flag`, or nothing."""
    interpreter = sys.executable if tool.suffix == ".py" else "bash"
    env = dict(os.environ, PATH=f"{stubs}{os.pathsep}{os.environ.get('PATH', '')}")
    log.write_text("")
    try:
        done = subprocess.run([interpreter, str(tool), flag], cwd=work, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=30)
    except subprocess.TimeoutExpired:
        return ["still running after 30 s"]
    problems = []
    if done.returncode != 0:
        problems.append(f"exit status {done.returncode}")
    usage = USAGE.search(done.stdout)
    if usage is None:
        problems.append("no usage line on stdout")
    elif tool.name not in usage.group(1):
        problems.append(f"the usage line does not name {tool.name}: {usage.group(0)!r}")
    if done.stderr.strip():
        problems.append(f"wrote to stderr: {done.stderr.strip().splitlines()[-1][:120]!r}")
    started = log.read_text().split("\n")
    if started[0]:
        problems.append(f"started its work: {started[0][:120]!r}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("source", type=pathlib.Path, help="the source tree")
    root = parser.parse_args().source.resolve()
    found = tools(root)
    if not (root / "tools" / "test.sh") in found:
        sys.exit(f"{root}: no tools/test.sh there; is it the source tree?")
    failures = 0
    with tempfile.TemporaryDirectory() as temp:
        work, stubs = pathlib.Path(temp) / "work", pathlib.Path(temp) / "bin"
        work.mkdir()
        stubs.mkdir()
        log = pathlib.Path(temp) / "started.log"
        stand_ins(stubs, log)
        width = max(len(str(t.relative_to(root))) for t in found)
        for tool in found:
            name = str(tool.relative_to(root))
            results = {flag: faults(tool, flag, work, stubs, log) for flag in ("--help", "-h")}
            for flag, problems in results.items():
                print(f"{name:<{width}}  {flag:<6}  {'ok' if not problems else '; '.join(problems)}")
                failures += bool(problems)
            leftovers = sorted(work.iterdir())
            if leftovers:
                print(f"{name:<{width}}  left {', '.join(p.name for p in leftovers)} in its working folder")
                failures += 1
                for path in leftovers:
                    shutil.rmtree(path) if path.is_dir() else path.unlink()
    print(f"{len(found)} tools, {failures} faults")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
