#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora (fuzz/corpus/<harness>/seed-*) and dictionaries
(fuzz/dict/<harness>.dict) from the game's asset files: each real file, a few
damaged copies, small valid records. Files under regressions/ are kept as they are.

Run from anywhere: python3 fuzz/make_corpus.py
"""

import argparse
import base64
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"
DICTS = ROOT / "fuzz" / "dict"

JSON_TOKENS = ['"{"', '"}"', '"["', '"]"', '":"', '","', '"\\""', '"true"', '"false"', '"null"', '"0"', '"-1"',
               '"1e309"', '"0.5"', '"2147483648"', '"9223372036854775808"', '"\\\\u0000"', '"\\\\ud800"',
               '"\\\\n"', '"\\xc3\\xa9"', '"\\xff"']

RECORD = {"HighestScore": 18342, "Gems": 975, "CurrentHero": 2, "AudioMuted": True,
          "BoughtHeroes": [True, False, True, True, False], "DailyGemsCurrentTier": 3,
          "DailyGemsLastClaimDate": 133512768000000000}


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def keys_of(value, found):
    if isinstance(value, dict):
        for key, item in value.items():
            found.add(key)
            keys_of(item, found)
    elif isinstance(value, list):
        for item in value:
            keys_of(item, found)
    return found


def damaged(text):
    """The usual ways a file breaks: cut off, a brace lost, a value of the wrong type."""
    half = len(text) // 2
    return [
        text[:half],
        text.replace("}", "", 1),
        text.replace(":", ": \"x\" ,", 1),
        text.replace("true", "1", 1).replace("[", "{", 1),
        text + "}",
    ]


def write_seeds(harness, blobs, keys):
    folder = CORPUS / harness
    folder.mkdir(parents=True, exist_ok=True)
    for old in folder.glob("seed-*"):
        old.unlink()
    for i, blob in enumerate(blobs):
        data = blob.encode("utf-8") if isinstance(blob, str) else blob
        (folder / f"seed-{i:02d}").write_bytes(data)
    DICTS.mkdir(exist_ok=True)
    lines = JSON_TOKENS + [json.dumps(f'"{key}"') for key in sorted(keys)]
    (DICTS / f"{harness}.dict").write_text("\n".join(lines) + "\n")


def asset_seeds(name, cut=None):
    text = (ASSETS / name).read_text()
    keys = keys_of(json.loads(text), set())
    small = text if cut is None else text[:cut]
    return [text] + damaged(small), keys


def cbor(value):
    """The few CBOR forms a record's JSON needs (RFC 8949)."""
    def head(major, n):
        if n < 24:
            return bytes([major << 5 | n])
        for size, code, fmt in ((1, 24, ">B"), (2, 25, ">H"), (4, 26, ">I"), (8, 27, ">Q")):
            if n < 1 << (8 * size):
                return bytes([major << 5 | code]) + struct.pack(fmt, n)
        raise ValueError(n)
    if value is True:
        return b"\xf5"
    if value is False:
        return b"\xf4"
    if isinstance(value, int):
        return head(0, value) if value >= 0 else head(1, -1 - value)
    if isinstance(value, str):
        data = value.encode()
        return head(3, len(data)) + data
    if isinstance(value, list):
        return head(4, len(value)) + b"".join(cbor(v) for v in value)
    if isinstance(value, dict):
        return head(5, len(value)) + b"".join(cbor(k) + cbor(v) for k, v in value.items())
    raise TypeError(value)


def binary_file(record, tag=b"Rolvex.SaveData"):
    payload = cbor(record)
    return b"NVBS\x01" + bytes([len(tag)]) + tag + struct.pack("<I", len(payload)) + payload


def main():
    for harness, name, cut in (("definitions", "game.json", None), ("scene", "scene.json", None),
                               ("screens", "screens.json", 4000), ("settings", "settings.json", None),
                               ("services", "services.json", None)):
        blobs, keys = asset_seeds(name, cut)
        if harness == "services":
            for world in sorted((ROOT / "tools" / "worlds").glob("*.json")):
                blobs.append(world.read_text())
                keys_of(json.loads(world.read_text()), keys)
        write_seeds(harness, blobs, keys)

    record = compact(RECORD)
    records = [record, '{"Gems":5}', '{"HighestScore":-1,"CurrentHero":99}', '{"Gems":5,"Gems":7}',
               '{"BoughtHeroes":[true,0]}', '{"Gems":5,"Future":{"a":[1,2,{"b":null}]}}', record[:40]]
    write_seeds("save_import", records, set(RECORD))

    fixture = json.loads((ROOT / "tests" / "data" / "save_fixture.json").read_text())
    stored = [b"\x00" + case["stored"].encode() for case in fixture["cases"]]
    stored += [b"\x01" + text.encode("utf-16-le") for text in records[:3]]
    stored += [b"\x02" + text.encode() for text in records[:3]]
    # Damaged records beside a sound copy: another sound record's text, a cut one, no Base64 at all.
    first = fixture["cases"][0]["stored"]
    stored += [b"\x03" + first.encode(), b"\x03" + first[:-4].encode(), b"\x03not base64"]
    write_seeds("stored_record", stored, set(RECORD))

    binary = [binary_file(RECORD), binary_file({"Gems": 5}), binary_file(RECORD)[:20],
              binary_file(RECORD, b"Other.Type"), binary_file({"Gems": "many"})]
    write_seeds("binary_record", binary, set(RECORD))


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__.split("\n\n")[0], epilog="Takes no arguments.").parse_args()
    main()
