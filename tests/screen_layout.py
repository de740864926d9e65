#!/usr/bin/env python3
"""Every screen, the game's and the platform's own, drawn by the desktop build
offscreen at a phone's sizes and in landscape windows, once its opening has
played: each text's ink lies inside the window and, across, inside the box it
is laid out in (a text wider than its box is cut off or runs into its
neighbours), no two texts overlap, and every button lies inside the window and
takes at least the share of the screen's height that 48 px, a finger, takes
at 540 px wide.
Usage: screen_layout.py path/to/rolvex"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

# The game's screens (assets/screens.json), then the platform's (the exit dialog and the
# game service's screens), each by its --ui-test name.
SCREENS = [
    "PanelMainMenu",
    "PanelGame",
    "PanelGameOver",
    "PanelPause",
    "PanelSettings",
    "PanelShop",
    "PanelRateUs",
    "Splash",
    "ExitDialog",
    "Leaderboard",
    "Leaderboards",
    "Achievements",
]
WINDOWS = ["540x960", "1080x1920", "1080x2340", "1920x1080", "960x540"]
# A finger's 48 px at 540 px wide, in the layout's units: the same share of the screen at every size.
MIN_BUTTON_UNITS = 96.0
# Ink may pass its box by its outline and a pixel of rounding.
OUTLINE_SHARE = 0.08


def overlap(a, b):
    width = min(a["x"] + a["width"], b["x"] + b["width"]) - max(a["x"], b["x"])
    height = min(a["y"] + a["height"], b["y"] + b["height"]) - max(a["y"], b["y"])
    return width > 0.5 and height > 0.5


def inside(rect, w, h):
    # Half a pixel of float rounding at the far edges.
    return rect["x"] >= -0.5 and rect["y"] >= -0.5 and rect["x"] + rect["width"] <= w + 0.5 and \
        rect["y"] + rect["height"] <= h + 0.5


def reference():
    """The resolution every screen is laid out at (the platform's screens share it)."""
    screens = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "screens.json")
    with open(screens) as f:
        return json.load(f)["ReferenceResolution"]


def problems_of(drawn, layout):
    w, h = drawn["window"]
    # The screens fit the reference area into the window.
    scale = min(w / layout[0], h / layout[1])
    texts = drawn["texts"]
    problems = []
    if not texts:
        problems.append("no text drawn")
    for t in texts:
        label = f"{t['name']} ({t['text']!r})"
        if not inside(t, w, h):
            problems.append(f"{label} leaves the window")
        box = t.get("box")
        slack = 1.0 + OUTLINE_SHARE * t["height"]
        if box and (t["x"] < box["x"] - slack or t["x"] + t["width"] > box["x"] + box["width"] + slack):
            problems.append(f"{label} is wider than its box ({t['width']:.0f} px in {box['width']:.0f})")
    for i, a in enumerate(texts):
        for b in texts[i + 1:]:
            if overlap(a, b):
                problems.append(f"{a['name']} and {b['name']} overlap")
    for b in drawn.get("buttons", []):
        if not inside(b, w, h):
            problems.append(f"button {b['name']} leaves the window")
        if b["height"] < MIN_BUTTON_UNITS * scale - 0.5:
            problems.append(f"button {b['name']} is {b['height']:.0f} px tall, under {MIN_BUTTON_UNITS * scale:.0f}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", help="the built rolvex")
    game = parser.parse_args().game
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    layout = reference()
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for screen in SCREENS:
            for window in WINDOWS:
                out = os.path.join(work, f"{screen}-{window}.json")
                # A second of game time: every screen's opening has played by then.
                result = subprocess.run([game, f"--ui-test={screen}", "--window", window, "--frames", "60",
                                         "--fixed-step", "0.0166667", "--dump-texts", out,
                                         "--data-dir", os.path.join(work, "data")],
                                        env=env, capture_output=True, text=True, timeout=120)
                if result.returncode != 0:
                    print(f"FAIL {screen} {window}: exit {result.returncode}: {result.stderr.strip()[-300:]}")
                    failures += 1
                    continue
                with open(out) as f:
                    drawn = json.load(f)
                problems = problems_of(drawn, layout)
                verdict = "ok  " if not problems else "FAIL"
                counts = f"{len(drawn['texts'])} texts, {len(drawn.get('buttons', []))} buttons"
                print(f"{verdict} {screen} {window}: {counts}" + ("; " + "; ".join(problems) if problems else ""))
                failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
