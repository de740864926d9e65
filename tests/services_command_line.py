#!/usr/bin/env python3
"""The simulated outside world through the built game: a bot session's summary
against the local game service's dump, the dump's read-only promise, and the
worlds that never answer or fail half the time. Usage: services_command_line.py rolvex repo [--sanitized]"""
import hashlib
import json
import pathlib
import subprocess
import sys
import tempfile

THRESHOLDS = (200, 500, 1000, 2000)


def run(game, *arguments):
    done = subprocess.run([game, *arguments], capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout, done.stderr


# Sanitizer builds run the game many times slower: shorter sessions there.
SESSION_FRAMES = 60000 if "--sanitized" in sys.argv else 200000


def session(game, data, world=None, frames=None):
    frames = frames or SESSION_FRAMES
    options = ["--headless", "--autoplay", "--bot-reaction", "250", "--bot-jitter", "60", "--seed", "1",
               "--frames", str(frames), "--summary", "--data-dir", str(data)]
    if world:
        options += ["--services", str(world)]
    status, out, err = run(game, *options)
    assert status == 0, f"exit {status}: {err[-500:]}"
    return json.loads(out.strip().splitlines()[-1]), err


def folder_digest(folder):
    return {p.name: hashlib.sha256(p.read_bytes()).hexdigest() for p in sorted(folder.iterdir())}


def main():
    game, repo = sys.argv[1], pathlib.Path(sys.argv[2])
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
        check(opens.get("PanelGame") == summary["runs"] and opens.get("PanelGameOver") == summary["crashes"],
              "one in-game screen per run, one game-over screen per crash")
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

        status, _, err = run(game, "services", "dump", "--data-dir", str(work / "nothing"))
        check(status == 1 and "no local game service data" in err, "no store: exit 1 and why")
        check(not (work / "nothing").exists(), "services dump makes no folder")

        # Half the loads fail, players skip rewarded videos: nothing is paid, and the session plays on.
        summary, _ = session(game, work / "hostile", repo / "tools/worlds/hostile.json")
        print("hostile:", json.dumps(summary))
        check(summary["adFailures"] > 0, "failures are reported")
        check(summary["rewardsPaid"] == 0, "no reward for a skipped video")
        check(summary["leaderboard"] == 0 and summary["achievements"] == 0, "a failed sign-in reports nothing")

        # Nothing ever answers: the launch still goes on, and the game quits as asked.
        summary, err = session(game, work / "silent", repo / "tools/worlds/silent.json", frames=3000)
        check("the launch goes on" in err, "the give-up is logged")
        check(summary["frames"] == 3000, "the session ran to the end")

    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
