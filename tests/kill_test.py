#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays and checks
what a player would lose: after every kill the stored record still opens (a
save cut off mid-write is reported as such by `save dump`, and the game's next
start completes or undoes it), and the gems, the best score and the heroes
owned never go back past what an earlier kill found stored (the gems only by
the price of the heroes bought since). Usage: kill_test.py path/to/rolvex [--count N] [--seed S]"""

import argparse
import json
import os
import pathlib
import random
import signal
import subprocess
import sys
import tempfile
import time


def dump(game, data, env):
    done = subprocess.run([game, "save", "dump", "--data-dir", data], env=env, capture_output=True, text=True,
                          timeout=60)
    return done.returncode, done.stdout, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--count", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    game_json = pathlib.Path(__file__).resolve().parent.parent / "assets" / "game.json"
    prices = [hero["Price"] for hero in json.loads(game_json.read_text())["charactersShopData"]]
    draw = random.Random(args.seed)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    failures = 0
    kept = {"Gems": 0, "HighestScore": 0, "BoughtHeroes": []}
    stored = False  # a record has been found once: from then on there must always be one
    cut_saves = 0
    with tempfile.TemporaryDirectory() as data:
        for kill in range(args.count):
            game = subprocess.Popen([args.game, "--headless", "--autoplay", "--bot-reaction", "250",
                                     "--bot-jitter", "60", "--seed", str(draw.randrange(1 << 30)),
                                     "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(draw.uniform(0.05, 1.5))
            game.send_signal(signal.SIGKILL)
            game.wait()
            status, out, err = dump(args.game, data, env)
            problems = []
            if status == 1 and "stopped mid-save" in err:
                cut_saves += 1
                # A kill during a save leaves it half done: the next start of the game completes or undoes it.
                subprocess.run([args.game, "--headless", "--frames", "1", "--data-dir", data], env=env,
                               capture_output=True, timeout=120)
                status, out, err = dump(args.game, data, env)
            if status == 1 and "no save record" in err and not stored:
                print(f"ok   kill {kill + 1}: killed before the first save")
                continue
            stored = stored or status == 0
            if status != 0:
                problems.append(f"the record does not open: exit {status}: {err.strip()[-200:]}")
            else:
                record = json.loads(out)
                owned = record.get("BoughtHeroes", [])
                had = kept["BoughtHeroes"]
                if any(was and not (i < len(owned) and owned[i]) for i, was in enumerate(had)):
                    problems.append(f"heroes lost: {had} then {owned}")
                spent = sum(prices[i] for i, now in enumerate(owned)
                            if now and not (i < len(had) and had[i]) and i < len(prices))
                gems = record.get("Gems", 0)
                if gems + spent < kept["Gems"]:
                    problems.append(f"Gems went back from {kept['Gems']} to {gems} (heroes bought since: {spent} gems)")
                # The shop spends: from here on the stored balance is the one to keep.
                kept["Gems"] = gems if spent else max(kept["Gems"], gems)
                if record.get("HighestScore", 0) < kept["HighestScore"]:
                    problems.append(f"HighestScore went back from {kept['HighestScore']} "
                                    f"to {record.get('HighestScore')}")
                kept["HighestScore"] = max(kept["HighestScore"], record.get("HighestScore", 0))
                kept["BoughtHeroes"] = owned
                if "warning" in err:
                    problems.append(f"the stored record needed repair: {err.strip()[-200:]}")
            verdict = "ok  " if not problems else "FAIL"
            print(f"{verdict} kill {kill + 1}: gems {kept['Gems']}, best {kept['HighestScore']}"
                  + ("; " + "; ".join(problems) if problems else ""))
            failures += bool(problems)
    print(f"{failures} failures in {args.count} kills ({cut_saves} cut a save off mid-write)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
