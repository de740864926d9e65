#!/usr/bin/env python3
"""The simulated outside world through the built game: a bot session's summary
against the local game service's dump, the dump's read-only promise, a damaged
or odd store, and the worlds that never answer or fail half the time. Usage: services_command_line.py rolvex repo [--sanitized]"""
import argparse
import hashlib
import json
import os
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile

THRESHOLDS = (200, 500, 1000, 2000)


def run(game, *arguments, timeout=300):
    done = subprocess.run([game, *arguments], capture_output=True, text=True, timeout=timeout)
    return done.returncode, done.stdout, done.stderr


def arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", help="the built rolvex")
    parser.add_argument("repo", type=pathlib.Path, help="the source tree (its worlds)")
    parser.add_argument("--sanitized", action="store_true", help="a sanitizer build: shorter sessions")
    return parser.parse_args()


ARGUMENTS = arguments()
# Sanitizer builds run the game many times slower: shorter sessions there.
SESSION_FRAMES = 60000 if ARGUMENTS.sanitized else 200000


def session(game, data, world=None, frames=None, timeout=300):
    frames = frames or SESSION_FRAMES
    options = ["--headless", "--autoplay", "--bot-reaction", "250", "--bot-jitter", "60", "--seed", "1",
               "--frames", str(frames), "--summary", "--data-dir", str(data)]
    if world:
        options += ["--services", str(world)]
    status, out, err = run(game, *options, timeout=timeout)
    assert status == 0, f"exit {status}: {err[-500:]}"
    return json.loads(out.strip().splitlines()[-1]), err


def folder_digest(folder):
    return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in sorted(folder.iterdir())}


def damaged_store(game, work, best, check):
    """A damaged gameservice.sqlite is set aside and the saved best reaches the fresh one; one that
    is no regular file is refused at once; a text that is not UTF-8 is dumped escaped."""
    data = work / "damaged"
    shutil.copytree(work / "friendly", data)
    store = data / "gameservice.sqlite"
    for aside in ("gameservice.sqlite.damaged", "gameservice.sqlite.damaged.2"):
        garbage = f"not a database, set aside as {aside}\n".encode() * 200
        store.write_bytes(garbage)
        summary, err = session(game, data, frames=600)
        check("is damaged" in err, f"the damage is said: {err[-300:]!r}")
        check((data / aside).exists() and (data / aside).read_bytes() == garbage, f"the damaged store kept as {aside}")
        status, out, err = run(game, "services", "dump", "--data-dir", str(data))
        rows = next(iter(json.loads(out)["leaderboards"].values()), []) if status == 0 else []
        check(rows and rows[0]["value"] == best and summary["leaderboard"] == best,
              f"the saved best {best} is on the fresh board: {status} {rows} {err[-200:]!r}")

    names = work / "names"
    shutil.copytree(work / "friendly", names)
    with sqlite3.connect(names / "gameservice.sqlite") as db:
        db.execute("UPDATE players SET name = CAST(x'6CE1' AS TEXT)")
    status, out, err = run(game, "services", "dump", "--data-dir", str(names))
    rows = next(iter(json.loads(out)["leaderboards"].values()), []) if status == 0 else []
    check(rows and rows[0]["playerName"] == "l\\xE1", f"a name of bytes 6C E1 dumped escaped: {status} {rows} {err[-200:]!r}")

    fifo = work / "fifo"
    fifo.mkdir()
    os.mkfifo(fifo / "gameservice.sqlite")
    try:
        status, _, err = run(game, "services", "dump", "--data-dir", str(fifo), timeout=60)
        check(status == 1 and "not a regular file" in err, f"services dump of a FIFO: {status} {err[-200:]!r}")
        summary, err = session(game, fifo, frames=600, timeout=60)
        check("not a regular file" in err and summary["leaderboard"] == 0, f"a session beside a FIFO: {err[-200:]!r}")
    except subprocess.TimeoutExpired:
        check(False, "the game hangs on a FIFO in place of gameservice.sqlite")


def main():
    game, repo = ARGUMENTS.game, ARGUMENTS.repo
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)
            print("FAIL:", what)

    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)

        # A friendly world: interstitials every few runs, the best on the board, the achievements it passed.
        summary, _ = session(game, work / "friendly")
        print("friendly:", json.dumps(summary))
        check(summary["crashes"] >= 3, "a good human bot loses runs")
        # Every third run end asks for one (the network may still be busy with a video
        # then); the start-up interstitial may add one.
        due = summary["crashes"] // 3
        check(due // 2 <= summary["interstitials"] <= due + 1, "an interstitial after every third run, no more")
        check(summary["leaderboard"] == summary["best"], "the best score reaches the leaderboard")
        heroes = len(json.loads((repo / "assets" / "game.json").read_text())["charactersShopData"])
        check(summary["achievements"] == sum(summary["best"] > t for t in THRESHOLDS)
              + (summary["heroesOwned"] == heroes), 
              "the score achievements the best passed (and all heroes owned), no more")
        check(0 < summary["rewardsPaid"] <= summary["rewardedShown"], "rewards only for shown videos")
        check(summary["adFailures"] == 0, "a friendly world fills every request")
        # The whole session went through the screens: a menu, a run and a game over for every run.
        opens = summary["screenOpens"]
        check(summary["screens"][:3] == ["PanelMainMenu", "PanelGame", "PanelGameOver"],
              f"the screens in the order a player meets them: {summary['screens']}")
        check(opens.get("PanelGame") == summary["runs"] + summary["continues"]
              and opens.get("PanelGameOver") == summary["crashes"],
              "one in-game screen per run and per continue, one game-over screen per crash")
        # The pilot takes the continue when offered: once per run, each after a video watched to its end.
        # The session may end inside a run.
        ends = summary["runs"] + summary["continues"]
        check(0 < summary["continues"] <= summary["runs"] and ends - 1 <= summary["crashes"] <= ends,
              "one continue per run, and the continued run ends once more")
        # A run shorter than the interstitial's reload (the bought heroes are faster) moves the next one on a run.
        blocks = opens.get("PanelAdsBlock", 0)
        check(blocks <= due and summary["interstitials"] - 1 <= blocks <= summary["interstitials"],
              "the ads block at every game-over interstitial, at most every third run end")

        before = folder_digest(work / "friendly")
        status, out, err = run(game, "services", "dump", "--data-dir", str(work / "friendly"))
        check(status == 0, f"services dump: exit {status} {err}")
        dump = json.loads(out)
        boards = dump["leaderboards"]
        check(len(boards) == 1, "one leaderboard")
        rows = next(iter(boards.values()))
        check(rows[0]["value"] == summary["best"] and rows[0]["formattedValue"] == f"{summary['best']:,}",
              "the dump's best, formatted with group separators")
        check(sum(1 for a in dump["achievements"] if a["unlocked"]) == summary["achievements"],
              "the dump's unlocked achievements")
        check(folder_digest(work / "friendly") == before, "services dump changes nothing in the data folder")

        damaged_store(game, work, summary["best"], check)

        status, _, err = run(game, "services", "dump", "--data-dir", str(work / "nothing"))
        check(status == 1 and "no local game service data" in err, "no store: exit 1 and why")
        check(not (work / "nothing").exists(), "services dump makes no folder")

        # Half the loads fail, players skip rewarded videos: nothing is paid, and the session plays on.
        summary, _ = session(game, work / "hostile", repo / "tools/worlds/hostile.json")
        print("hostile:", json.dumps(summary))
        check(summary["adFailures"] > 0, "failures are reported")
        check(summary["rewardsPaid"] == 0, "no reward for a skipped video")
        check(summary["continues"] == 0 and summary["pilotTaps"]["continue"] > 0, "a skipped video continues nothing")
        check(summary["leaderboard"] == 0 and summary["achievements"] == 0, "a failed sign-in reports nothing")

        # Nothing ever answers: the launch still goes on, and the game quits as asked.
        summary, err = session(game, work / "silent", repo / "tools/worlds/silent.json", frames=3000)
        check("the launch goes on" in err, "the give-up is logged")
        check(summary["frames"] == 3000, "the session ran to the end")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
