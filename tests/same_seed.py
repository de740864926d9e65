#!/usr/bin/env python3
"""The same seed plays the same game: one session started several times at once (each
run the others' load), headless, from copies of one saved data folder and from fresh
ones, prints the same summary byte for byte. Usage: same_seed.py rolvex repo [--sanitized]

The window under a fixed step is not held to it yet: from one saved folder, one run in
three or four of a dozen at once still claims the daily reward within its 600 frames
and the rest do not, a difference not yet found."""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", help="the built rolvex")
    parser.add_argument("repo", type=pathlib.Path, help="the source tree (its assets and worlds)")
    parser.add_argument("--sanitized", action="store_true", help="a sanitizer build: shorter sessions")
    return parser.parse_args()


ARGUMENTS = arguments()
SANITIZED = ARGUMENTS.sanitized
# Long enough for several runs, interstitials and reward videos; sanitizer builds are many times slower.
HEADLESS_FRAMES = 8000 if SANITIZED else 30000
BOT = ["--autoplay", "--bot-reaction", "250", "--bot-jitter", "60", "--seed", "1", "--summary"]
SAVED_AT = "2026-03-01T08:00:00Z"
# A day on, so the daily reward is there to claim again.
PLAYED_AT = "2026-03-02T08:00:00Z"
GIVE_UP = "did not finish their start-up in time"


def headless(frames):
    return ["--headless", *BOT, "--frames", str(frames)]


def main():
    game, repo = ARGUMENTS.game, ARGUMENTS.repo
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            print("FAIL:", what)

    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        saved = work / "saved"
        done = subprocess.run([game, *headless(HEADLESS_FRAMES // 2), "--clock", SAVED_AT, "--data-dir", str(saved)],
                              capture_output=True, text=True, timeout=300, env=env)
        if done.returncode != 0:
            print(f"FAIL: the session that makes the saved folder: exit {done.returncode}: {done.stderr[-500:]}")
            return 1

        # name: (the options of each run, whether each starts from a copy of the saved folder)
        hostile = ["--services", str(repo / "tools/worlds/hostile.json")]
        groups = {
            "headless, saved folder": ([headless(HEADLESS_FRAMES)] * 6, True),
            "headless, hostile world, fresh folders": ([headless(HEADLESS_FRAMES) + hostile] * 3, False),
        }
        started = []
        for name, (runs, from_saved) in groups.items():
            for i, options in enumerate(runs):
                data = work / f"{name}-{i}".replace(" ", "").replace(",", "-")
                if from_saved:
                    shutil.copytree(saved, data)
                arguments = [game, *options, "--clock", PLAYED_AT, "--data-dir", str(data)]
                texts = None
                if "--headless" not in options:
                    texts = data.with_suffix(".texts.json")
                    arguments += ["--dump-texts", str(texts)]
                process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                           env=env)
                started.append((name, process, texts))

        results = {name: [] for name in groups}
        for name, process, texts in started:
            out, err = process.communicate(timeout=300)
            check(process.returncode == 0, f"{name}: exit {process.returncode}: {err[-300:]}")
            check(GIVE_UP not in err, f"{name}: the ads gave up their start-up")
            drawn = texts.read_text() if texts is not None and texts.exists() else None
            results[name].append((out, drawn))

        for name, runs in results.items():
            summaries = sorted({out for out, _ in runs})
            print(f"{name}: {len(runs)} runs, {len(summaries)} different summaries")
            for summary in summaries:
                print("   ", summary.strip())
            check(len(summaries) == 1, f"{name}: every run prints the same summary")
            check(len({drawn for _, drawn in runs}) == 1, f"{name}: every run ends on the same texts")

        # The sessions reach what depends on the ad network's timing, or their sameness shows nothing.
        def first(name):
            return json.loads(results[name][0][0].strip().splitlines()[-1])

        played = first("headless, saved folder")
        check(played["crashes"] >= 3 and played["interstitials"] >= 1 and played["rewardsPaid"] >= 1,
              "headless: several runs, an interstitial and a paid reward video")
        check(first("headless, hostile world, fresh folders")["adFailures"] >= 1, "hostile: failed loads")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
