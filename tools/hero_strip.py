#!/usr/bin/env python3
"""A strip of every hero as a player sees it in a run (from behind and above),
side by side: one offscreen run per hero, the window around the hero cut out
of its last frame. Usage: hero_strip.py path/to/rolvex OUT.png [--heroes 5]
[--frames 400] [--ambient 0]"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_screenshot import read_png  # noqa: E402

# Around the hero in a 540x960 run frame: the camera rig keeps it in the lower middle.
CROP = (130, 430, 410, 790)
GAP = 6


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for r, g, b in row:
            raw += bytes((round(r * 255), round(g * 255), round(b * 255)))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("out")
    parser.add_argument("--heroes", type=int, default=5)
    parser.add_argument("--frames", type=int, default=400)
    parser.add_argument("--ambient", type=int, default=0)
    args = parser.parse_args()
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    x0, y0, x1, y1 = CROP
    tiles = []
    with tempfile.TemporaryDirectory() as work:
        for hero in range(args.heroes):
            shot = os.path.join(work, f"{hero}.png")
            subprocess.run([args.game, "--autostart", "--autoplay", "--hero", str(hero), "--frames", str(args.frames),
                            "--fixed-step", "0.0166667", "--seed", "3", "--ambient", str(args.ambient),
                            "--window", "540x960", "--data-dir", os.path.join(work, f"data{hero}"),
                            "--screenshot", shot], env=env, check=True, capture_output=True, timeout=300)
            _, _, rows = read_png(shot)
            tiles.append([row[x0:x1] for row in rows[y0:y1]])
    tile_w, tile_h = x1 - x0, y1 - y0
    width = len(tiles) * tile_w + (len(tiles) - 1) * GAP
    white = (1.0, 1.0, 1.0)
    out = []
    for y in range(tile_h):
        row = []
        for i, tile in enumerate(tiles):
            if i:
                row += [white] * GAP
            row += tile[y]
        out.append(row)
    write_png(args.out, width, tile_h, out)
    print(f"{args.out}: {len(tiles)} heroes, {width}x{tile_h}")


if __name__ == "__main__":
    main()
