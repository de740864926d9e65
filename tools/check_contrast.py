#!/usr/bin/env python3
"""Contrast of a text against what surrounds its glyphs, on a screenshot
(rolvex --screenshot FILE): inside a box, the pixels of the text's fill colour
are its ink; the pixels within a few pixels of the ink that are not ink are
what the eye reads it against (its outline or shadow where it has one, the
scenery where it has none). Prints the WCAG contrast ratio between the fill
and the median of that surround and exits 1 when it is below the minimum.
Usage: check_contrast.py FILE --box X0,Y0,X1,Y1 --fill R,G,B [--min 4.5]
(the box in fractions of the width and height from the top left; colours 0..1)"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshot import read_png  # noqa: E402


def luminance(rgb):
    def channel(c):
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def measure(rows, width, height, box, fill, reach=3, tolerance=0.12):
    x0, y0, x1, y1 = int(box[0] * width), int(box[1] * height), int(box[2] * width), int(box[3] * height)
    def ink(x, y):
        p = rows[y][x]
        return sum((p[k] - fill[k]) ** 2 for k in range(3)) ** 0.5 < tolerance
    inks = [(x, y) for y in range(y0, y1) for x in range(x0, x1) if ink(x, y)]
    if not inks:
        return None, 0
    inkset = set(inks)
    surround = set()
    for x, y in inks:
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                nx, ny = x + dx, y + dy
                if 0 <= nx < width and 0 <= ny < height and (nx, ny) not in inkset:
                    surround.add((nx, ny))
    contrasts = sorted(ratio(fill, rows[y][x]) for x, y in surround)
    return contrasts[len(contrasts) // 2], len(inks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--box", required=True)
    parser.add_argument("--fill", required=True)
    parser.add_argument("--min", type=float, default=4.5)
    parser.add_argument("--label", default="text")
    args = parser.parse_args()
    box = [float(v) for v in args.box.split(",")]
    fill = tuple(float(v) for v in args.fill.split(","))
    width, height, rows = read_png(args.file)
    contrast, inks = measure(rows, width, height, box, fill)
    if contrast is None:
        print(f"FAIL {args.label}: no pixel of the fill colour in the box")
        return 1
    verdict = "ok  " if contrast >= args.min else "FAIL"
    print(f"{verdict} {args.label}: contrast {contrast:.2f}:1 against its surround ({inks} ink pixels), "
          f"at least {args.min}:1")
    return 0 if contrast >= args.min else 1


if __name__ == "__main__":
    sys.exit(main())
