#!/usr/bin/env python3
"""The in-game score and gem count read well on every ambient: a run in each
ambient, drawn by the desktop build offscreen, and on its last frame the
contrast of each text's white fill against the pixels around its glyphs (its
outline, or the scenery where there is none) is at least 4.5:1.
Usage: hud_contrast.py path/to/rolvex path/to/source"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

AMBIENTS = 4
TEXTS = ["Score", "Gems"]
WHITE = (1.0, 1.0, 1.0)
MINIMUM = 4.5


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
    parser.add_argument("game", help="the built rolvex")
    parser.add_argument("source", help="the source tree (its tools/ measure the contrast)")
    arguments = parser.parse_args()
    game, source = arguments.game, arguments.source
    sys.path.insert(0, os.path.join(source, "tools"))
    from check_contrast import measure
    from check_screenshot import read_png
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", LP_NUM_THREADS="0")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for ambient in range(AMBIENTS):
            shot, texts = os.path.join(work, f"{ambient}.png"), os.path.join(work, f"{ambient}.json")
            # The menu opens once the services have started; the bot then plays well into a run.
            result = subprocess.run([game, "--frames", "900", "--uncapped", "--autoplay", "--seed", "3",
                                     "--fixed-step", "0.0166667", "--ambient", str(ambient), "--screenshot", shot,
                                     "--dump-texts", texts, "--data-dir", os.path.join(work, "data")],
                                    env=env, capture_output=True, text=True, timeout=300)
            if result.returncode != 0:
                print(f"FAIL ambient {ambient}: exit {result.returncode}: {result.stderr.strip()[-300:]}")
                failures += 1
                continue
            width, height, rows = read_png(shot)
            with open(texts) as f:
                drawn = json.load(f)
            w, h = drawn["window"]
            found = {t["name"]: t for t in drawn["texts"]}
            for name in TEXTS:
                if name not in found:
                    print(f"FAIL ambient {ambient} {name}: not drawn (not in a run?)")
                    failures += 1
                    continue
                t = found[name]
                # Window pixels with y up, to fractions from the top left, a little wider than the ink.
                box = ((t["x"] - 4) / w, (h - t["y"] - t["height"] - 4) / h,
                       (t["x"] + t["width"] + 4) / w, (h - t["y"] + 4) / h)
                box = tuple(min(1.0, max(0.0, v)) for v in box)
                contrast, inks = measure(rows, width, height, box, WHITE)
                ok = contrast is not None and contrast >= MINIMUM
                shown = "no ink" if contrast is None else f"{contrast:.2f}:1 ({inks} ink pixels)"
                print(f"{'ok  ' if ok else 'FAIL'} ambient {ambient} {name} {t['text']!r}: {shown}, at least {MINIMUM}:1")
                failures += not ok
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
