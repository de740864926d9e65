#!/usr/bin/env python3
"""Writes tests/data/save_fixture.json: clear texts and their stored form.

The stored form is made here with the standard library and the `openssl`
command only, never with the game's code, so the tests prove the game writes
the ordinary envelope: UTF-16LE text -> AES-256-CBC (PKCS#7) -> Base64, with
key and IV from PBKDF2-HMAC-SHA1 (1000 iterations, 48 bytes) over the pass
phrase and salt in assets/settings.json. Each stored text comes with the digest
the game keeps beside it: HMAC-SHA256 over the stored text, keyed with bytes
48..79 of the same derivation made 80 bytes long, in lowercase hex.

Run from anywhere: python3 tools/make_save_fixture.py
"""

import argparse
import base64
import hashlib
import hmac
import json
import pathlib
import subprocess

ROOT = pathlib.Path(__file__).resolve().parent.parent
SETTINGS = ROOT / "assets" / "settings.json"
OUTPUT = ROOT / "tests" / "data" / "save_fixture.json"

CLEAR_TEXTS = [
    # A first-start record with three heroes, as the game writes it.
    '{"HighestScore":0,"Gems":0,"CurrentHero":0,"AudioMuted":false,'
    '"BoughtHeroes":[true,false,false],"DailyGemsCurrentTier":0,"DailyGemsLastClaimDate":0}',
    # A played record: large claim date, several heroes.
    '{"HighestScore":18342,"Gems":975,"CurrentHero":2,"AudioMuted":true,'
    '"BoughtHeroes":[true,false,true,true,false],"DailyGemsCurrentTier":3,'
    '"DailyGemsLastClaimDate":133512768000000000}',
    # Two-byte, three-byte and non-BMP (surrogate pair) characters.
    "Ñandú ✓ 🎮",
    # Empty text: a single block of padding.
    "",
]


def encrypt(clear: str, key: bytes, iv: bytes) -> str:
    cipher = subprocess.run(
        ["openssl", "enc", "-aes-256-cbc", "-K", key.hex(), "-iv", iv.hex()],
        input=clear.encode("utf-16-le"),
        capture_output=True,
        check=True,
    ).stdout
    return base64.b64encode(cipher).decode("ascii")


def cipher(settings_file: pathlib.Path = SETTINGS) -> tuple[str, str, bytes, bytes]:
    """Pass phrase, salt (hex), key and IV of the settings file."""
    settings = json.loads(settings_file.read_text(encoding="utf-8"))
    phrase = settings["savePassPhrase"]
    salt_hex = settings["saveSalt"]
    salt = bytes.fromhex(salt_hex)
    if len(salt) != 13:
        raise SystemExit(f"{settings_file}: saveSalt must be 26 hex digits")
    derived = hashlib.pbkdf2_hmac("sha1", phrase.encode("utf-8"), salt, 1000, 48)
    return phrase, salt_hex, derived[:32], derived[32:]


def digest_key(settings_file: pathlib.Path = SETTINGS) -> bytes:
    """The key of the stored text's digest."""
    settings = json.loads(settings_file.read_text(encoding="utf-8"))
    derived = hashlib.pbkdf2_hmac("sha1", settings["savePassPhrase"].encode("utf-8"),
                                  bytes.fromhex(settings["saveSalt"]), 1000, 80)
    return derived[48:80]


def digest(stored: str, key: bytes) -> str:
    return hmac.new(key, stored.encode("ascii"), hashlib.sha256).hexdigest()


def main() -> None:
    phrase, salt_hex, key, iv = cipher()
    mac_key = digest_key()
    cases = []
    for clear in CLEAR_TEXTS:
        stored = encrypt(clear, key, iv)
        cases.append({"clear": clear, "stored": stored, "digest": digest(stored, mac_key)})
    fixture = {"savePassPhrase": phrase, "saveSalt": salt_hex, "cases": cases}
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    OUTPUT.write_text(json.dumps(fixture, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")
    print(f"wrote {OUTPUT.relative_to(ROOT)} ({len(cases)} cases)")


if __name__ == "__main__":
    argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                            epilog="Takes no arguments.").parse_args()
    main()
