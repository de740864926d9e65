#!/usr/bin/env python3
"""The same seed plays the same game: one session started several times at once (each
run the others' load), headless and in an offscreen window under a fixed step, from
copies of one saved data folder and from fresh ones, prints the same summary byte for
byte, stores the same record (its claim date to the tick) and a window's last frame shows
the same texts. Usage: same_seed.py rolvex repo [--sanitized]"""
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
# Long enough for several runs, interstitials and reward videos, in sanitizer builds too:
# a shorter session there never reaches a paid video.
HEADLESS_FRAMES = 30000
# The start-up interstitial, the bot closing it at its end, then the first run under way.
WINDOW_FRAMES = 600
BOT = ["--autoplay", "--bot-reaction", "250", "--bot-jitter", "60", "--seed", "1", "--summary"]
SAVED_AT = "2026-03-01T08:00:00Z"
# A day on, so the daily reward is there to claim again.
PLAYED_AT = "2026-03-02T08:00:00Z"
GIVE_UP = "did not finish their start-up in time"


def headless(frames):
    return ["--headless", *BOT, "--frames", str(frames)]


def windowed(*extra):
    return [*BOT, "--autostart", "--fixed-step", "0.0166667", "--frames", str(WINDOW_FRAMES), *extra]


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
            # Paced and as fast as it draws: the ads fall on the same frames either way.
            "window, saved folder": ([windowed(), windowed(), windowed("--uncapped"), windowed("--uncapped")], True),
            "window, fresh folders": ([windowed()] * 2, False),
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
                started.append((name, process, texts, data))

        results = {name: [] for name in groups}
        for name, process, texts, data in started:
            out, err = process.communicate(timeout=300)
            check(process.returncode == 0, f"{name}: exit {process.returncode}: {err[-300:]}")
            check(GIVE_UP not in err, f"{name}: the ads gave up their start-up")
            drawn = texts.read_text() if texts is not None and texts.exists() else None
            # The record holds the claim's instant to the tick: a start-up that took longer
            # on a loaded machine must not move it.
            stored = subprocess.run([game, "save", "dump", "--data-dir", str(data)], capture_output=True, text=True,
                                    timeout=60, env=env)
            check(stored.returncode == 0, f"{name}: save dump: exit {stored.returncode}: {stored.stderr[-300:]}")
            results[name].append((out, drawn, stored.stdout))

        for name, runs in results.items():
            summaries = sorted({out for out, _, _ in runs})
            print(f"{name}: {len(runs)} runs, {len(summaries)} different summaries")
            for summary in summaries:
                print("   ", summary.strip())
            check(len(summaries) == 1, f"{name}: every run prints the same summary")
            check(len({drawn for _, drawn, _ in runs}) == 1, f"{name}: every run ends on the same texts")
            records = {stored for _, _, stored in runs}
            if len(records) != 1:
                for record in sorted(records):
                    print("    stored:", record.strip())
            check(len(records) == 1, f"{name}: every run stores the same record")

        # The sessions reach what depends on the ad network's timing, or their sameness shows nothing.
        def first(name):
            return json.loads(results[name][0][0].strip().splitlines()[-1])

        played = first("headless, saved folder")
        check(played["crashes"] >= 3 and played["interstitials"] >= 1 and played["rewardsPaid"] >= 1,
              "headless: several runs, an interstitial and a paid reward video")
        check(first("headless, hostile world, fresh folders")["adFailures"] >= 1, "hostile: failed loads")
        for name in ("window, saved folder", "window, fresh folders"):
            shown = first(name)
            check(shown["interstitials"] >= 1 and shown["runs"] >= 1, f"{name}: the start-up ad, then a run")
        check(first("window, fresh folders")["pilotTaps"]["daily"] == 1, "window: the daily reward claimed")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
