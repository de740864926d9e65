#!/usr/bin/env python3
"""Runs rolvex with bad options and broken copies of the assets; each run must end
with exit status 2, one message naming the option or field, and no data folder
made. Sound options whose output cannot be written must end with exit status 1
and a last line saying so. Usage: check_bad_input.py path/to/rolvex path/to/assets"""
import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


# In place of a change: the file becomes a folder.
FOLDER = "folder"


def scene(change):
    return ("scene.json", lambda text: json.dumps(change(json.loads(text))))


def services(change):
    return ("services.json", lambda text: json.dumps(change(json.loads(text))))


def game(change):
    return ("game.json", lambda text: json.dumps(change(json.loads(text))))


def screens(change):
    return ("screens.json", lambda text: json.dumps(change(json.loads(text))))


def set_field(*path_and_value):
    *path, value = path_and_value

    def change(doc):
        node = doc
        for key in path[:-1]:
            node = node[key]
        node[path[-1]] = value
        return doc
    return change


# name, options, broken asset file (or None), what the message must hold
CASES = [
    ("negative frames", ["--headless", "--frames", "-1"], None, "--frames: expected a whole number"),
    ("frames past 64 bits", ["--headless", "--frames", "18446744073709551616"], None,
     "--frames: expected a whole number from 0 to 18446744073709551615"),
    ("seed past 64 bits", ["--headless", "--seed", "99999999999999999999"], None, "--seed: expected a whole number"),
    ("negative seed", ["--headless", "--seed", "-5"], None, "--seed: expected a whole number"),
    ("negative hero", ["--headless", "--hero", "-1"], None, "--hero: expected a whole number"),
    ("hero past int", ["--headless", "--hero", "99999999999"], None, "--hero: expected a whole number"),
    ("hero not in the game", ["--headless", "--hero", "9"], None, "--hero 9: there are 5 heroes"),
    ("negative ambient", ["--headless", "--ambient", "-1"], None, "--ambient: expected a whole number"),
    ("ambient not in the game", ["--headless", "--ambient", "4"], None, "--ambient 4: there are 4 ambients"),
    ("step not a number", ["--fixed-step", "nan"], None, "--fixed-step: expected a number from 0.001 to 0.1"),
    ("step infinite", ["--fixed-step", "inf"], None, "--fixed-step: expected a number"),
    ("negative bot reaction", ["--headless", "--autoplay", "--bot-reaction", "-250"], None,
     "--bot-reaction: expected a number from 0 to 10000"),
    ("bot reaction not a number", ["--headless", "--autoplay", "--bot-reaction", "soon"], None,
     "--bot-reaction: expected a number"),
    ("bot reaction without the bot", ["--headless", "--bot-reaction", "250"], None, "--bot-reaction requires --autoplay"),
    ("negative bot jitter", ["--headless", "--autoplay", "--bot-jitter", "-60"], None,
     "--bot-jitter: expected a number from 0 to 10000"),
    ("bot jitter not a number", ["--headless", "--autoplay", "--bot-jitter", "nan"], None,
     "--bot-jitter: expected a number"),
    ("bot jitter without the bot", ["--headless", "--bot-jitter", "60"], None, "--bot-jitter requires --autoplay"),
    ("window without size", ["--window", "0x0"], None, "--window: expected WIDTHxHEIGHT"),
    ("window past int", ["--window", "99999999999x5"], None, "--window: expected WIDTHxHEIGHT"),
    ("deep document", ["--headless"], ("game.json", lambda _: "[" * 100000 + "]" * 100000),
     "game.json: [0][0][0]"),
    ("huge drum", ["--headless"], scene(set_field("drum", "Radius", 1e7)), "scene.json: drum.Radius: expected"),
    ("hair-thin cells", ["--headless"], scene(set_field("drum", "PathElementWidth", 1e-6)),
     "scene.json: drum.PathElementWidth: expected at least"),
    ("clip out of the folder", ["--headless"], scene(set_field("sounds", "Tap", "Clip", "../../../../etc/passwd")),
     "scene.json: sounds.Tap.Clip: expected a path inside the assets folder"),
    ("unknown platform", ["--headless", "--platform", "windows"], None, "--platform: windows not in"),
    ("unknown log level", ["--headless", "--log-level", "loud"], None, "--log-level: loud not in"),
    ("world file missing", ["--headless", "--services", "/nonexistent/world.json"], None,
     "--services: File does not exist"),
    ("fill rate past one", ["--headless"], services(set_field("ads", "fillRate", 2)),
     "services.json: ads.fillRate: expected a number from 0 to 1"),
    ("latency upside down", ["--headless"], services(set_field("ads", "latency", [3, 1])),
     "services.json: ads.latency"),
    ("sign-in that is no answer", ["--headless"], services(set_field("gameService", "signIn", "maybe")),
     "services.json: gameService.signIn"),
    ("world with an unknown key", ["--headless"], services(set_field("weather", "rain")), "services.json: weather"),
    ("screen missing", ["--headless"], screens(lambda doc: {**doc, "Screens": {
        k: v for k, v in doc["Screens"].items() if k != "PanelGame"}}), "screens.json: Screens.PanelGame: missing"),
    ("unknown text face", ["--headless"],
     screens(set_field("Screens", "PanelMainMenu", "Root", "Children", 0, "Children", 0, "Text", "Face", "Bold")),
     "screens.json: Screens.PanelMainMenu.Root.Children[0].Children[0].Text.Face: expected Ui, Display or Icons"),
    ("screens file missing", ["--headless"], ("screens.json", None), "screens.json: cannot open"),
    ("unknown screen to look at", ["--ui-test=PanelStore"], None, "--ui-test PanelStore: expected"),
    ("clock that is no time", ["--headless", "--clock", "tomorrow"], None, "--clock: expected a UTC instant"),
    ("clock on the 30th of February", ["--headless", "--clock", "2026-02-30T08:00:00Z"], None,
     "--clock: expected a UTC instant"),
    ("clock offset without a unit", ["--headless", "--clock", "+5"], None, "--clock: expected an offset"),
    ("daily tier that pays nothing", ["--headless"], game(set_field("dailyGems", "Tiers", 0, "Gems", 0)),
     "game.json: dailyGems.Tiers[0].Gems: expected a positive"),
    ("name with a newline", ["--headless"], scene(set_field("Gem", "Ge\nm")),
     'scene.json: Gem: expected the name of a template, got "Ge\\nm"'),
    ("position far beyond the scene", ["--headless"], game(set_field("templates", "Gem", "Position", [-9.2e18, 0, 0])),
     "game.json: templates.Gem.Position: expected [x, y, z] with three numbers from -1000000 to 1000000"),
    ("curve key at 2^31", ["--headless"], scene(set_field("drum", "AccelerationCurve", 1, 0, 2 ** 31)),
     "scene.json: drum.AccelerationCurve[1][0]: expected a number from 0 to 10000"),
    # The window build: the splash draws the logo after its first frame, so the run must reach it.
    ("logo that is a folder", ["--frames", "60"], ("ui/logo.svg", FOLDER),
     "ui/logo.svg: not a regular file (screens.json: Splash draws the picture \"logo\")"),
    ("gem that is a folder", ["--frames", "60"], ("ui/gem.svg", FOLDER), "ui/gem.svg: not a regular file"),
]

# Options that are sound but whose output cannot be written: exit status 1 and one clear line.
FAILED_WRITES = [
    ("placement on a full disk", ["--headless", "--frames", "600", "--dump-placement", "/dev/full"],
     "cannot write the placement dump /dev/full: No space left on device"),
]


def run(game, arguments, work):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    command = [game, *arguments]
    if "--frames" not in arguments:
        command += ["--frames", "1"]  # a run the checks let through ends at once
    try:
        done = subprocess.run(command, cwd=work, env=env, capture_output=True, text=True, errors="replace",
                              timeout=120)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, done.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", type=pathlib.Path, help="the built rolvex")
    parser.add_argument("assets", type=pathlib.Path, help="the shipped assets folder")
    arguments = parser.parse_args()
    game, shipped = str(arguments.game.resolve()), arguments.assets
    failures = 0
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        runs = [(name, options, broken, expected, 0 if expected is None else 2)
                for name, options, broken, expected in [("good copy", ["--headless"], None, None)] + CASES]
        runs += [(name, options, None, expected, 1) for name, options, expected in FAILED_WRITES]
        for name, options, broken, expected, wanted in runs:
            assets, data = work / "assets", work / "data"
            shutil.rmtree(assets, ignore_errors=True)
            shutil.copytree(shipped, assets)
            if broken:
                file, change = broken
                target = assets / file
                if change is None:
                    target.unlink()
                elif change == FOLDER:
                    target.unlink()
                    target.mkdir()
                    (target / "inside.txt").write_text("a folder where a picture should be")
                else:
                    target.write_text(change(target.read_text()))
            status, errors = run(game, [*options, "--assets", str(assets), "--data-dir", str(data)], work)
            lines = errors.splitlines()
            # A failed write is said when the session ends, after the session's own log lines.
            message = (lines[-1] if wanted == 1 else lines[0]) if lines else ""
            problems = []
            if status != wanted:
                problems.append("did not stop" if status is None else f"exit status {status}, expected {wanted}")
            if expected is not None and expected not in message:
                problems.append(f"first line {message!r} lacks {expected!r}")
            if wanted == 2 and data.exists():
                problems.append("the data folder was made")
            if not message.isascii() or len(message) > 300:
                problems.append(f"message is not one short ASCII line: {message[:300]!r}")
            for problem in problems:
                print(f"{name}: {problem}")
            failures += bool(problems)
            shutil.rmtree(data, ignore_errors=True)
    print(f"{len(runs) - failures} of {len(runs)} runs as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
