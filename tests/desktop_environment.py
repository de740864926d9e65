#!/usr/bin/env python3
"""What a window session takes from its environment: the log level (--log-level,
ROLVEX_LOG) with the exit line only at the info level or with --uncapped, and the
drawn-picture cache in $XDG_CACHE_HOME/rolvex (else ~/.cache/rolvex), never beside
the saves. Usage: desktop_environment.py path/to/rolvex"""
import argparse
import os
import pathlib
import subprocess
import sys
import tempfile

EXIT_LINE = "desktop: 30 frames in "
failures = 0


def check(condition, what):
    global failures
    if not condition:
        failures += 1
        print(f"FAIL {what}")


def window(game, work, arguments=(), env=None, frames=30, home="home"):
    environment = {k: v for k, v in os.environ.items() if k not in ("ROLVEX_LOG", "XDG_CACHE_HOME")}
    environment.update(SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0", HOME=str(work / home))
    # The software GL driver keeps a little memory until exit, which is not ours to free.
    environment["ASAN_OPTIONS"] = (environment.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    environment.update(env or {})
    done = subprocess.run([game, "--frames", str(frames), "--data-dir", str(work / "data"), *arguments],
                          env=environment, capture_output=True, text=True, timeout=120)
    return done.returncode, done.stderr.splitlines()


# options, environment, whether the exit line shows, whether debug lines show
LEVELS = [
    ([], {}, False, False),
    (["--log-level", "info"], {}, True, False),
    (["--uncapped"], {}, True, False),
    ([], {"ROLVEX_LOG": "info"}, True, False),
    (["--log-level", "warning"], {"ROLVEX_LOG": "debug"}, False, False),  # the option wins
    ([], {"ROLVEX_LOG": ""}, False, False),
    (["--log-level", "debug"], {}, True, True),
]


def check_levels(game, work):
    for options, env, exit_line, debug in LEVELS:
        what = f"{' '.join(options) or 'no option'} {env or ''}"
        status, lines = window(game, work, options, env)
        check(status == 0, f"{what}: exit {status}: {lines[-3:]}")
        check(any(EXIT_LINE in line for line in lines) == exit_line, f"{what}: exit line shown is not {exit_line}")
        check(any(line.startswith("[Debug] assets from ") for line in lines) == debug, f"{what}: debug lines")
        if not debug and not exit_line:
            chatter = [line for line in lines if not line.startswith(("[Warning]", "[Error]"))]
            check(not chatter, f"{what}: quiet, yet said {chatter[:3]}")
    status, lines = window(game, work, env={"ROLVEX_LOG": "loud"})
    check(status == 2 and lines == ["ROLVEX_LOG=loud: expected error, warning, info or debug"],
          f"a level that is none: exit {status}, said {lines}")


def entries(folder):
    return sorted(p.name for p in folder.glob("*")) if folder.is_dir() else []


def check_cache(game, work):
    # The splash draws the logo after its first frame.
    cache = work / "cache-home"
    status, lines = window(game, work, env={"XDG_CACHE_HOME": str(cache)}, frames=60, home="cache-test")
    check(status == 0, f"cache run: exit {status}: {lines[-3:]}")
    sprites = entries(cache / "rolvex" / "sprites")
    check(any(name.startswith("logo") for name in sprites), f"no drawn logo in $XDG_CACHE_HOME/rolvex: {sprites}")
    check(not (work / "data" / "cache").exists(), "a cache beside the saves")
    check(not (work / "cache-test" / ".cache" / "rolvex").exists(), "the cache in ~/.cache though XDG_CACHE_HOME is set")
    status, lines = window(game, work, frames=60, home="cache-test")
    # Which sizes were drawn by the 60th frame follows the clock: the logo is there, at some size.
    home_sprites = entries(work / "cache-test" / ".cache" / "rolvex" / "sprites")
    check(any(name.startswith("logo") for name in home_sprites),
          f"without XDG_CACHE_HOME, no drawn logo in ~/.cache/rolvex: {home_sprites}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", help="the built rolvex")
    game = str(pathlib.Path(parser.parse_args().game).resolve())
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        check_levels(game, work)
        check_cache(game, work)
    print("all as expected" if failures == 0 else f"{failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
