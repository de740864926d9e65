#!/usr/bin/env python3
"""The install under two prefixes, one of them below a DESTDIR: each installed game plays
headless from its own installed assets (a damaged installed file is the one reported), and
the desktop's files are in place: the menu entry the metadata launches, the icon at each
size. Usage: install_anywhere.py cmake build-folder"""
import json
import argparse
import os
import pathlib
import shutil
import struct
import subprocess
import sys
import tempfile

APP = "com.nuvra.rolvex"
failures = 0


def check(condition, what):
    global failures
    if not condition:
        failures += 1
        print(f"FAIL {what}")


def install(cmake, build, prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = str(destdir)
    done = subprocess.run([cmake, "--install", build, "--prefix", str(prefix)], env=env, capture_output=True,
                          text=True, timeout=120)
    check(done.returncode == 0, f"install to {prefix} (DESTDIR {destdir}): {done.stderr[-300:]}")


def play(game, data):
    return subprocess.run([str(game), "--headless", "--frames", "600", "--seed", "1", "--summary",
                           "--data-dir", str(data)], capture_output=True, text=True, timeout=120)


def png_size(file):
    header = file.read_bytes()[:24]
    return struct.unpack(">II", header[16:24]) if header[:8] == b"\x89PNG\r\n\x1a\n" else None


def check_tree(root, work):
    game, assets = root / "games" / "rolvex", root / "share" / "games" / "rolvex" / "assets"
    check(game.is_file() and (assets / "game.json").is_file(), f"{root}: not in games/ and share/games/rolvex/")
    done = play(game, work / "data")
    check(done.returncode == 0, f"{game}: exit {done.returncode}: {done.stderr[-300:]}")
    if done.returncode == 0:
        check(json.loads(done.stdout.splitlines()[-1])["frames"] == 600, f"{game}: {done.stdout[-200:]}")
    # The installed copy is the one read, not the source tree's.
    original = (assets / "game.json").read_text()
    (assets / "game.json").write_text("{")
    done = play(game, work / "data-damaged")
    (assets / "game.json").write_text(original)
    check(done.returncode == 2 and str(assets / "game.json") in done.stderr,
          f"{game} with its installed game.json damaged: exit {done.returncode}, said {done.stderr.strip()[:300]!r}")
    share = root / "share"
    check((share / "applications" / f"{APP}.desktop").is_file(), f"{root}: no menu entry")
    check((share / "metainfo" / f"{APP}.metainfo.xml").is_file(), f"{root}: no AppStream metadata")
    for size in (48, 128, 256):
        icon = share / "icons" / "hicolor" / f"{size}x{size}" / "apps" / f"{APP}.png"
        check(icon.is_file() and png_size(icon) == (size, size), f"{icon}: {png_size(icon) if icon.is_file() else 'missing'}")
    check((share / "icons" / "hicolor" / "scalable" / "apps" / f"{APP}.svg").is_file(), f"{root}: no scalable icon")
    check((share / "doc" / "rolvex" / "copyright").is_file(), f"{root}: no licence")
    # The metadata's launchable names the installed menu entry (appstream's own check).
    if shutil.which("appstreamcli"):
        done = subprocess.run(["appstreamcli", "validate-tree", "--no-net", str(root)], capture_output=True,
                              text=True, timeout=120)
        check(done.returncode == 0, f"appstreamcli validate-tree {root}: {done.stdout[-300:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("cmake", help="the cmake program")
    parser.add_argument("build", help="the configured build folder to install from")
    arguments = parser.parse_args()
    cmake, build = arguments.cmake, arguments.build
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        install(cmake, build, work / "prefix")
        check_tree(work / "prefix", work)
        install(cmake, build, "/usr", destdir=work / "staged")
        check_tree(work / "staged" / "usr", work)
    print("all as expected" if failures == 0 else f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
