#!/usr/bin/env python3
"""The save record through the built game: `rolvex save import|dump`, start-up
repair, --hero, the saves at the end of a run and on SIGTERM/SIGINT, a failed
final save, a cut-off store, a record that no longer matches its digest, and the daily reward across days set with --clock. Stored texts are made with
tools/make_save_fixture.py (hashlib and openssl), never with the game.

Usage: save_command_line.py path/to/rolvex
"""

import argparse
import datetime
import json
import os
import pathlib
import signal
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent.parent / "tools"))
from make_save_fixture import cipher, encrypt  # noqa: E402

parser = argparse.ArgumentParser(description=__doc__.split("Usage:")[0].strip())
parser.add_argument("game", help="the built rolvex")
GAME = parser.parse_args().game
KEY = "com.nuvra.rolvex"
_, _, AES_KEY, AES_IV = cipher()
SOUND = {"HighestScore": 40, "Gems": 12, "CurrentHero": 1, "AudioMuted": False,
         "BoughtHeroes": [True, True, False, False, False], "DailyGemsCurrentTier": 0, "DailyGemsLastClaimDate": 0}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def rolvex(data, *args, timeout=120):
    return subprocess.run([GAME, *args, "--data-dir", str(data)], capture_output=True, text=True, timeout=timeout)


def stored(data):
    """The stored text of the record, read past the game; None when there is none."""
    if not (data / "prefs.sqlite").exists():
        return None
    try:
        with sqlite3.connect(f"file:{data / 'prefs.sqlite'}?mode=ro", uri=True) as db:
            row = db.execute("SELECT value FROM prefs WHERE key = ?", (KEY,)).fetchone()
    except sqlite3.OperationalError:
        return None  # a running game has made the file but not yet its table, or holds a write lock
    return row[0] if row else None


def plant(data, clear):
    """Stores a clear text as the game would, without the game."""
    data.mkdir(parents=True, exist_ok=True)
    with sqlite3.connect(data / "prefs.sqlite") as db:
        db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)")
        db.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?)", (KEY, encrypt(clear, AES_KEY, AES_IV)))


def dumped(data):
    result = rolvex(data, "save", "dump")
    return json.loads(result.stdout) if result.returncode == 0 else None


def imports_refused(work):
    """Bad records: exit 2, the field named, the stored record untouched."""
    data = work / "import"
    plant(data, json.dumps(SOUND, separators=(",", ":")))
    before = stored(data)
    cases = [
        ({**SOUND, "CurrentHero": 999}, "CurrentHero: 999 is not a hero (0 to 4)"),
        ({**SOUND, "CurrentHero": -1}, "CurrentHero: -1 is not a hero"),
        ({"CurrentHero": 4, "BoughtHeroes": [True, False, False, False, False]},
         "CurrentHero: hero 4 is not bought (BoughtHeroes[4] is false)"),
        ({"CurrentHero": 2, "BoughtHeroes": [True, True]}, "CurrentHero: hero 2 is not bought (BoughtHeroes[2] is missing)"),
        ({"CurrentHero": 3}, "CurrentHero: hero 3 is not bought"),
        ({**SOUND, "Gems": -5}, "Gems: -5 is negative"),
        ({**SOUND, "HighestScore": -1}, "HighestScore: -1 is negative"),
        ({**SOUND, "DailyGemsCurrentTier": -1}, "DailyGemsCurrentTier: -1 is not a daily gem tier (0 to 4)"),
        ({**SOUND, "DailyGemsCurrentTier": 5}, "DailyGemsCurrentTier: 5 is not a daily gem tier (0 to 4)"),
        ({**SOUND, "DailyGemsLastClaimDate": -1}, "DailyGemsLastClaimDate: -1 is negative"),
        ({**SOUND, "Gems": "lots"}, '"Gems" must be an integer'),
        ({"Foo": 1, "gems": 5}, "none of the fields"),
        ({**SOUND, "BoughtHeroes": [True] * 5_000_000}, "BoughtHeroes: 5000000 entries for 5 heroes"),
        ('{"Gems":5,"CurrentHero":0,"Gems":7}', '"Gems" appears more than once'),
        (json.dumps(SOUND) + "\0", "NUL character"),
        ("[1,2,3]", "JSON object"),
        ("hello, not json", "parse error"),
    ]
    for record, message in cases:
        text = record if isinstance(record, str) else json.dumps(record)
        (work / "record.json").write_text(text, encoding="utf-8")
        result = rolvex(data, "save", "import", str(work / "record.json"))
        check(result.returncode == 2, f"import {message}: exit {result.returncode}")
        check(message in result.stderr, f"import {message}: said {result.stderr.strip()!r}")
        check(stored(data) == before, f"import {message}: the stored record changed")
    (work / "record.json").write_text(json.dumps({**SOUND, "Gems": 13}))
    check(rolvex(data, "save", "import", str(work / "record.json")).returncode == 0, "a sound record imports")
    check(dumped(data) == {**SOUND, "Gems": 13}, "and dumps as imported")


def dumps(work):
    """Dump reads only, and refuses what the game would set aside."""
    missing = work / "missing"
    result = rolvex(missing, "save", "dump")
    check(result.returncode == 1 and "no save record" in result.stderr, f"dump of no folder: {result}")
    check(not missing.exists(), "dump created the data folder")
    empty = work / "empty"
    empty.mkdir()
    check(rolvex(empty, "save", "dump").returncode == 1 and not any(empty.iterdir()), "dump created a store")
    cases = [
        ("hello, not json", 1, "damaged"),
        ("[1,2,3]", 1, "JSON object"),
        ('{"Gems":"lots"}', 1, '"Gems" must be an integer'),
        ('{"Gems":1,"Gems":2}', 1, "appears more than once"),
        ('{"Gems":1}\0', 1, "NUL"),
        ('{"Other":1}', 1, "none of the fields"),
        ('{"Gems":1,"CurrentHero":999}', 0, "CurrentHero: 999 is not a hero (0 to 4); the game repairs it to 4"),
        ('{"Gems":1,"CurrentHero":3,"BoughtHeroes":[true,false,false,false,false]}', 0,
         "CurrentHero: hero 3 is not bought (BoughtHeroes[3] is false); the game repairs it to 0"),
    ]
    for number, (clear, status, message) in enumerate(cases):
        data = work / f"dump{number}"
        plant(data, clear)
        before = (data / "prefs.sqlite").read_bytes()
        result = rolvex(data, "save", "dump")
        check(result.returncode == status, f"dump of {clear!r}: exit {result.returncode}")
        check(message in result.stderr, f"dump of {clear!r}: said {result.stderr.strip()!r}")
        check((data / "prefs.sqlite").read_bytes() == before, f"dump of {clear!r} changed the store")


def no_regular_file(work):
    """A FIFO, a device or a huge file where a record or the store should be: refused at once, never
    read without end; a read-only dump next to a stray write-ahead log creates nothing."""
    data = work / "odd"
    plant(data, json.dumps(SOUND))
    before = stored(data)
    fifo = work / "record.fifo"
    os.mkfifo(fifo)
    huge = work / "huge.json"
    with open(huge, "wb") as out:
        out.truncate(65 * 1024 * 1024)  # sparse: no disk is used
    for source, message in [(fifo, "not a regular file"), ("/dev/zero", "not a regular file"),
                            (huge, "larger than 64 MiB")]:
        try:
            result = rolvex(data, "save", "import", str(source), timeout=60)
        except subprocess.TimeoutExpired:
            check(False, f"import of {source}: did not end")
            continue
        check(result.returncode == 2 and f"{source}: {message}" in result.stderr,
              f"import of {source}: {result.returncode} {result.stderr.strip()[-300:]!r}")
    check(stored(data) == before, "a refused import changed the stored record")

    fifo_store = work / "fifo-store"
    fifo_store.mkdir()
    os.mkfifo(fifo_store / "prefs.sqlite")
    for what, arguments, status in [("dump", ["save", "dump"], 1), ("a session", ["--headless", "--frames", "60"], 1)]:
        try:
            result = rolvex(fifo_store, *arguments, timeout=60)
        except subprocess.TimeoutExpired:
            check(False, f"{what} with the store a FIFO: did not end")
            continue
        check(result.returncode == status and "not a regular file" in result.stderr,
              f"{what} with the store a FIFO: {result.returncode} {result.stderr.strip()[-300:]!r}")
    check(stat.S_ISFIFO(os.stat(fifo_store / "prefs.sqlite").st_mode) and
          not [p.name for p in fifo_store.iterdir() if p.name.startswith("prefs.sqlite") and p.name != "prefs.sqlite"],
          f"the FIFO store was touched: {sorted(p.name for p in fifo_store.iterdir())}")

    # The game never writes a log; one left beside its store by something else is not read.
    for name, log in [("empty", b""), ("garbage", bytes(range(256)) * 20)]:
        stray = work / f"stray-{name}"
        plant(stray, json.dumps(SOUND))
        (stray / "prefs.sqlite-wal").write_bytes(log)
        files = sorted(p.name for p in stray.iterdir())
        check(dumped(stray) == SOUND, f"dump beside a {name} stray log: {rolvex(stray, 'save', 'dump')}")
        check(sorted(p.name for p in stray.iterdir()) == files,
              f"dump beside a {name} stray log made {sorted(p.name for p in stray.iterdir())}")


def start_up(work):
    """A stored hero beyond the heroes is repaired and played; --hero is not stored."""
    data = work / "startup"
    plant(data, json.dumps({**SOUND, "CurrentHero": 999, "Gems": -3, "BoughtHeroes": [True] * 5}))
    result = rolvex(data, "--headless", "--autostart", "--frames", "600", "--seed", "2", "--summary")
    check(result.returncode == 0, f"start with a hero beyond the heroes: exit {result.returncode}")
    check("CurrentHero: 999 is not a hero (0 to 4); repaired to 4" in result.stderr, f"no warning: {result.stderr}")
    check(json.loads(result.stdout)["best"] > 0, "the drum did not turn")
    check((dumped(data) or {}).get("CurrentHero") == 4, "the repaired hero is stored at quit")

    data = work / "hero"
    plant(data, json.dumps(SOUND))
    result = rolvex(data, "--headless", "--autoplay", "--hero", "3", "--frames", "2000", "--seed", "4")
    check(result.returncode == 0, f"--hero run: exit {result.returncode}")
    check((dumped(data) or {}).get("CurrentHero") == 1, "--hero 3 was stored as the choice")


def wait_for(condition, seconds=60):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def signals(work):
    """SIGTERM and SIGINT quit as the game does, and the session's gems are stored."""
    for sig in (signal.SIGTERM, signal.SIGINT):
        data = work / f"signal{int(sig)}"
        placement = work / f"placement{int(sig)}.csv"
        game = subprocess.Popen([GAME, "--headless", "--autoplay", "--seed", "6", "--summary", "--data-dir", str(data),
                                 "--dump-placement", str(placement)], stdout=subprocess.PIPE, text=True)
        # Running frames: the placement file grows (the bot lays pieces and picks up gems).
        try:
            running = wait_for(lambda: placement.exists() and placement.stat().st_size > 20_000, 120)
            game.send_signal(sig)
            out, _ = game.communicate(timeout=60)
        except BaseException:
            game.kill()
            raise
        check(running, f"{sig.name}: the game laid no pieces")
        check(game.returncode == 0, f"{sig.name}: exit {game.returncode}")
        gems = json.loads(out)["gems"] if out.strip() else -1
        check(gems > 0 and (dumped(data) or {}).get("Gems") == gems, f"{sig.name}: {gems} gems, stored {dumped(data)}")

    # Killed outright: the runs that ended are stored.
    data = work / "killed"
    game = subprocess.Popen([GAME, "--headless", "--autostart", "--seed", "8", "--data-dir", str(data)])
    try:
        saved = wait_for(lambda: stored(data) is not None)
    finally:
        game.kill()
        game.wait()
    check(saved and (dumped(data) or {}).get("HighestScore", 0) > 0, f"after a kill: {dumped(data)}")


def failed_saves(work):
    """When the final save fails the old record stays and the exit status says so."""
    data = work / "refused"
    plant(data, json.dumps(SOUND))
    before = stored(data)
    with sqlite3.connect(data / "prefs.sqlite") as db:
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END")
    result = rolvex(data, "--headless", "--autoplay", "--frames", "600", "--seed", "3")
    check(result.returncode == 1, f"refused final save: exit {result.returncode}")
    check("disk full" in result.stderr and "could not be saved" in result.stderr, f"said {result.stderr!r}")
    check(stored(data) == before, "a refused save changed the record")

    data = work / "locked"
    plant(data, json.dumps(SOUND))
    holder = sqlite3.connect(data / "prefs.sqlite", isolation_level=None)
    holder.execute("BEGIN EXCLUSIVE")
    result = rolvex(data, "--headless", "--frames", "60")
    holder.execute("ROLLBACK")
    holder.close()
    check(result.returncode == 1, f"locked store: exit {result.returncode}")
    check(not (data / "prefs.sqlite.damaged").exists(), "a locked store was taken for a damaged one")
    check(stored(data) == before, "the locked store changed")


def cut_off_store(work):
    """A store cut to its first 10,000 bytes is kept aside and a fresh one made."""
    data = work / "cut"
    plant(data, json.dumps(SOUND))
    store = data / "prefs.sqlite"
    cut = store.read_bytes()[:10_000]
    check(store.stat().st_size > 10_000, "the store is small enough to survive the cut")
    store.write_bytes(cut)
    result = rolvex(data, "--headless", "--autoplay", "--frames", "600", "--seed", "5")
    check(result.returncode == 0 and "is damaged" in result.stderr, f"cut store: {result.returncode} {result.stderr!r}")
    aside = data / "prefs.sqlite.damaged"
    check(aside.exists() and aside.read_bytes() == cut, "the cut store was not kept as prefs.sqlite.damaged")
    with sqlite3.connect(store) as db:
        rows = db.execute("SELECT count(*) FROM prefs NOT INDEXED WHERE key = ?", (KEY,)).fetchone()[0]
        check(rows == 1 and db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", f"{rows} rows in the fresh store")


def damaged_record(work):
    """A stored record that no longer matches its digest: dump says so and exits 1, the game says once that it
    restored the last good copy and carries on from it; a store cut by one byte (its index) is carried over."""
    data = work / "damaged"
    (work / "record.json").write_text(json.dumps(SOUND))
    check(rolvex(data, "save", "import", str(work / "record.json")).returncode == 0, "import for the damage")
    text = stored(data)
    with sqlite3.connect(data / "prefs.sqlite") as db:
        # Another record the game's key made, in the place of the player's: valid, but not the one saved.
        db.execute("UPDATE prefs SET value = ? WHERE key = ?",
                   (encrypt(json.dumps({**SOUND, "Gems": 0}, separators=(",", ":")), AES_KEY, AES_IV), KEY))
    before = (data / "prefs.sqlite").read_bytes()
    result = rolvex(data, "save", "dump")
    check(result.returncode == 1 and "does not match its digest" in result.stderr and
          "restore its last good copy" in result.stderr and not result.stdout, f"dump of a damaged record: {result}")
    check((data / "prefs.sqlite").read_bytes() == before, "dump of a damaged record changed the store")
    result = rolvex(data, "--headless", "--frames", "30")
    check(result.returncode == 0 and result.stderr.count("restored the last good copy") == 1,
          f"start with a damaged record: {result.returncode} {result.stderr!r}")
    check(stored(data) == text and dumped(data) == SOUND, f"after the restore: {dumped(data)}")

    store = data / "prefs.sqlite"
    store.write_bytes(store.read_bytes()[:-1])
    result = rolvex(data, "save", "dump")
    check(result.returncode == 1 and "cannot be read" in result.stderr, f"dump of a cut store: {result}")
    result = rolvex(data, "--headless", "--frames", "30")
    check(result.returncode == 0 and "is damaged" in result.stderr and "carried over" in result.stderr,
          f"start with a cut store: {result.returncode} {result.stderr!r}")
    check(dumped(data) == SOUND, f"the cut store's record was not carried over: {dumped(data)}")


def daily_days(work):
    """The bot claims the daily reward on a first start; the same day pays nothing more, the
    next day pays the next tier, and a clock set back pays nothing and breaks nothing."""
    data = work / "daily"
    tiers = json.loads((pathlib.Path(__file__).resolve().parent.parent / "assets" / "game.json").read_text())[
        "dailyGems"]["Tiers"]

    def session(clock):
        done = rolvex(data, "--headless", "--autoplay", "--frames", "1200", "--seed", "5", "--summary",
                      "--clock", clock)
        check(done.returncode == 0, f"--clock {clock}: exit {done.returncode}: {done.stderr[-300:]}")
        lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
        return json.loads(lines[-1]) if lines else {}

    day = "2026-12-25T08:00:00Z"
    first = session(day)
    check(first.get("dailyTier") == 1, f"a first start claims tier 0: {first.get('dailyTier')}")
    check(first.get("pilotTaps", {}).get("daily") == 1, f"one claim tap: {first.get('pilotTaps')}")
    same = session("2026-12-25T20:00:00Z")
    check(same.get("dailyTier") == 1, f"twelve hours later nothing more: {same.get('dailyTier')}")
    check(same.get("pilotTaps", {}).get("daily") == 0, "and no claim button to tap")
    later = (datetime.datetime(2026, 12, 25, 8, tzinfo=datetime.timezone.utc) +
             datetime.timedelta(hours=tiers[1]["Hours"], minutes=1)).strftime("%Y-%m-%dT%H:%M:%SZ")
    nxt = session(later)
    # The bot watches a tier's video to its end, so the tier pays either way.
    check(nxt.get("dailyTier") == 2, f"a day later the next tier pays: {nxt.get('dailyTier')}")
    check(nxt.get("pilotTaps", {}).get("daily") == 1, "with one claim tap")
    back = session("2026-12-20T08:00:00Z")
    check(back.get("dailyTier") == 2, f"a clock set back pays nothing: {back.get('dailyTier')}")
    check(back.get("pilotTaps", {}).get("daily") == 0, "and shows no claim")


def main():
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        for group in (imports_refused, dumps, no_regular_file, start_up, signals, failed_saves, cut_off_store,
                      damaged_record, daily_days):
            group(work)
    print(f"{len(failures)} failures" if failures else "all save command-line checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
