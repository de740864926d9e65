#!/usr/bin/env python3
"""Every screen of the layout, drawn by the desktop build offscreen at a phone's
two sizes and in a landscape window: each text's ink lies inside the window and
no two texts overlap. Usage: screen_layout.py path/to/rolvex"""

import json
import os
import subprocess
import sys
import tempfile

SCREENS = ["PanelMainMenu", "PanelGame", "PanelGameOver", "PanelPause", "PanelSettings", "PanelShop", "PanelRateUs", "Splash"]
WINDOWS = ["540x960", "1080x1920", "960x540"]


def overlap(a, b):
    width = min(a["x"] + a["width"], b["x"] + b["width"]) - max(a["x"], b["x"])
    height = min(a["y"] + a["height"], b["y"] + b["height"]) - max(a["y"], b["y"])
    return width > 0.5 and height > 0.5


def main():
    game = sys.argv[1]
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for screen in SCREENS:
            for window in WINDOWS:
                out = os.path.join(work, f"{screen}-{window}.json")
                result = subprocess.run([game, f"--ui-test={screen}", "--window", window, "--frames", "20",
                                         "--dump-texts", out, "--data-dir", os.path.join(work, "data")],
                                        env=env, capture_output=True, text=True, timeout=120)
                if result.returncode != 0:
                    print(f"FAIL {screen} {window}: exit {result.returncode}: {result.stderr.strip()[-300:]}")
                    failures += 1
                    continue
                with open(out) as f:
                    drawn = json.load(f)
                w, h = drawn["window"]
                texts = drawn["texts"]
                problems = []
                if not texts:
                    problems.append("no text drawn")
                for t in texts:
                    if t["x"] < 0 or t["y"] < 0 or t["x"] + t["width"] > w or t["y"] + t["height"] > h:
                        problems.append(f"{t['name']} ({t['text']!r}) leaves the window")
                for i, a in enumerate(texts):
                    for b in texts[i + 1:]:
                        if overlap(a, b):
                            problems.append(f"{a['name']} and {b['name']} overlap")
                verdict = "ok  " if not problems else "FAIL"
                print(f"{verdict} {screen} {window}: {len(texts)} texts" + ("; " + "; ".join(problems) if problems else ""))
                failures += bool(problems)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
