#!/usr/bin/env python3
"""Tolerant pixel checks on a screenshot of a run in the game view (rolvex
--screenshot FILE): the sky gradient, the first ambient's fog towards the
horizon, the lanes, the hero and the score text. Prints each check and exits
1 when one fails. Usage: check_screenshot.py FILE [--fog R,G,B]"""

import argparse
import struct
import sys
import zlib


def read_png(path):
    """Decodes an 8-bit RGB or RGBA, non-interlaced PNG into rows of (r, g, b) in 0..1."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                sys.exit(f"{path}: only 8-bit RGB/RGBA non-interlaced PNGs are read")
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels + k] / 255.0 for k in range(3)) for x in range(width)])
        previous = line
    return width, height, rows


def region(rows, x0, y0, x1, y1):
    return [rows[y][x] for y in range(y0, y1) for x in range(x0, x1)]


def mean(pixels):
    n = len(pixels)
    return tuple(sum(p[k] for p in pixels) / n for k in range(3))


def distance(a, b):
    return sum((a[k] - b[k]) ** 2 for k in range(3)) ** 0.5


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("file")
    parser.add_argument("--fog", default="0.72,0.86,0.95", help="fog colour of the first ambient")
    args = parser.parse_args()
    fog = tuple(float(v) for v in args.fog.split(","))
    w, h, rows = read_png(args.file)
    fx, fy = w / 540.0, h / 960.0

    def box(x0, y0, x1, y1):
        return region(rows, int(x0 * fx), int(y0 * fy), max(int(x1 * fx), int(x0 * fx) + 1), max(int(y1 * fy), int(y0 * fy) + 1))

    checks = []
    # The sky shows beside the far track at the top; it brightens towards the horizon.
    top = mean(box(0, 0, 60, 20))
    lower = mean(box(0, 120, 60, 140))
    checks.append(("sky is blue at the top", top[2] > top[0] + 0.05, top))
    checks.append(("sky gradient towards the horizon", distance(top, lower) > 0.02, (top, lower)))
    # The far end of the track, up the drum, fades into the fog; the median pixel
    # of a band keeps a far obstacle or tree from deciding it.
    band = sorted(box(200, 0, 340, 30), key=lambda p: distance(p, fog))
    far = band[len(band) // 2]
    checks.append(("fog colour towards the horizon", distance(far, fog) < 0.2, (far, fog)))
    # The lanes under the hero are lit green cells.
    lanes = box(60, 860, 480, 940)
    green = sum(1 for p in lanes if p[1] > p[0] + 0.1 and p[1] > p[2] + 0.1)
    checks.append(("lanes visible", green > len(lanes) * 0.5, f"{green} of {len(lanes)} green"))
    # The hero stands in the lower middle; every hero has a strongly coloured body.
    hero = box(180, 480, 360, 720)
    coloured = sum(1 for p in hero if max(p) - min(p) > 0.35 and not (p[1] > p[0] and p[1] > p[2]))
    checks.append(("hero visible", coloured > 400, f"{coloured} hero pixels"))
    # The score is white text at the top left, off the lanes.
    score = box(10, 15, 230, 90)
    white = sum(1 for p in score if min(p) > 0.93)
    checks.append(("score text drawn", white > 40, f"{white} white pixels"))

    failed = 0
    for name, ok, detail in checks:
        print(f"{'ok  ' if ok else 'FAIL'} {name}: {detail}")
        failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
