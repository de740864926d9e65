#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while the bot plays and checks
what a player would lose: after every kill the stored record still opens (a
save cut off mid-write is reported as such by `save dump`, and the game's next
start completes or undoes it), and nothing stored goes back past what an earlier
kill found: gems plus the price of the heroes owned (gems may only go into
heroes), the best score, the heroes owned, the daily reward's claim date and
tier. The bot buys heroes when it can, and each session runs a day after the one
before (--clock), so each can claim the daily reward. Every third kill that finds a
record also damages the stores as a failing phone would (a byte of the record, of
its digest or of its copy changed; the store or the game service's store cut in
half): the next start restores the record as it was, never a fresh one, and the
game service hears the best score again. Usage: kill_test.py path/to/rolvex [--count N] [--seed S] [--disk-full | --read-only]

--disk-full: the data folder on a small tmpfs that runs full during the kills;
the game keeps running or stops with a clear error line, and once the space is
freed its next start saves again. --read-only: the data folder made read-only
after a first session; the game plays, says once that progress cannot be saved
and never that it saved, and `save dump` still reads the record. Both need to
mount a tmpfs (root); where that is refused the test exits with SKIPPED (77)."""

import argparse
import itertools
import contextlib
import json
import os
import pathlib
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

SKIPPED = 77  # ctest's SKIP_RETURN_CODE for the two modes
ASSETS = pathlib.Path(__file__).resolve().parent.parent / "assets"


def dump(game, data, env):
    done = subprocess.run([game, "save", "dump", "--data-dir", data], env=env, capture_output=True, text=True,
                          timeout=60)
    return done.returncode, done.stdout, done.stderr


def owned_heroes(record):
    """The heroes owned, as indices: the record keeps one flag per hero."""
    flags = record.get("BoughtHeroes", [])
    return {i for i, flag in enumerate(flags) if flag is True}


class Ratchet:
    """What a later record may not go back past, from the last record read."""

    def __init__(self, prices):
        self.prices = prices
        self.last = None
        self.advanced = {}  # field: how many reads saw it move on, to show what the run exercised

    def worth(self, record):
        return record.get("Gems", 0) + sum(self.prices[i] for i in owned_heroes(record) if i < len(self.prices))

    def check(self, record):
        problems = []
        last = self.last
        if last is not None:
            if self.worth(record) < self.worth(last):
                problems.append(f"gems went back: {last.get('Gems')} (+heroes {sorted(owned_heroes(last))}) "
                                f"then {record.get('Gems')} (+heroes {sorted(owned_heroes(record))})")
            if record.get("Gems", 0) < last.get("Gems", 0) and owned_heroes(record) == owned_heroes(last):
                problems.append(f"gems spent on nothing: {last.get('Gems')} then {record.get('Gems')}")
            if record.get("HighestScore", 0) < last.get("HighestScore", 0):
                problems.append(f"best score went back from {last.get('HighestScore')} to {record.get('HighestScore')}")
            if not owned_heroes(last) <= owned_heroes(record):
                problems.append(f"heroes lost: {sorted(owned_heroes(last))} then {sorted(owned_heroes(record))}")
            # A claim on a later day may start the tiers over; on the same day the tier only climbs.
            claim = (record.get("DailyGemsLastClaimDate", 0), record.get("DailyGemsCurrentTier", 0))
            before = (last.get("DailyGemsLastClaimDate", 0), last.get("DailyGemsCurrentTier", 0))
            if claim < before:
                problems.append(f"the daily claim went back from (date, tier) {before} to {claim}")
            for field, value in record.items():
                if value != last.get(field):
                    self.advanced[field] = self.advanced.get(field, 0) + 1
        self.last = record
        return problems

    def seen(self):
        return ", ".join(f"{field} {count}" for field, count in sorted(self.advanced.items())) or "nothing"


def mount_tmpfs(folder, size):
    done = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(folder)], capture_output=True,
                          text=True)
    if done.returncode != 0:
        print(f"SKIPPED: cannot mount a tmpfs for the data folder (needs root): {done.stderr.strip()}")
        sys.exit(SKIPPED)


@contextlib.contextmanager
def data_folder(mode):
    with tempfile.TemporaryDirectory() as temp:
        if mode is None:
            yield pathlib.Path(temp)
            return
        # Room for the two stores and their journals; the filler takes the rest.
        mount_tmpfs(temp, "512k")
        try:
            yield pathlib.Path(temp)
        finally:
            subprocess.run(["umount", "-l", temp], capture_output=True)


def free_bytes(folder):
    stat = os.statvfs(folder)
    return stat.f_bavail * stat.f_frsize


def fill(folder, leave):
    """Fills the file system of `folder` up to `leave` bytes free."""
    filler = folder / "filler"
    with open(filler, "ab") as out:
        room = free_bytes(folder) - leave
        while room > 0:
            try:
                out.write(b"\0" * min(room, 1 << 16))
                out.flush()
            except OSError:
                break
            room = free_bytes(folder) - leave
    return filler


KEY = "com.nuvra.rolvex"


def change_value(store, key):
    """One character of a stored text changed for another of its alphabet: the text stays well formed."""
    with sqlite3.connect(store) as db:
        value = db.execute("SELECT value FROM prefs WHERE key = ?", (key,)).fetchone()[0]
        at = len(value) // 2
        db.execute("UPDATE prefs SET value = ? WHERE key = ?",
                   (value[:at] + ("B" if value[at] == "A" else "A") + value[at + 1:], key))


def cut(store, keep):
    """The file cut to `keep` of its bytes, with what its journal held folded in first, so the cut hits the data."""
    with sqlite3.connect(store) as db:
        db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    data = store.read_bytes()
    store.write_bytes(data[:keep(len(data))])


# name: (what it does to the data folder, the line the next start must say, or None)
DAMAGES = {
    "the record changed": (lambda data: change_value(data / "prefs.sqlite", KEY), "restored the last good copy"),
    "its digest changed": (lambda data: change_value(data / "prefs.sqlite", KEY + ".digest"),
                           "restored the last good copy"),
    "its copy changed": (lambda data: change_value(data / "prefs.sqlite", KEY + ".copy"), None),
    # The store's last page is its index: the record's key no longer found.
    "the store cut by a byte": (lambda data: cut(data / "prefs.sqlite", lambda size: size - 1), "carried over"),
    "the game service's store cut in half": (lambda data: cut(data / "gameservice.sqlite", lambda size: size // 2),
                                             "gameservice.sqlite"),
}


def best_reported(game, data, env):
    done = subprocess.run([game, "services", "dump", "--data-dir", str(data)], env=env, capture_output=True,
                          text=True, timeout=60)
    if done.returncode != 0:
        return None
    entries = json.loads(done.stdout)["leaderboards"].get("android.leaderboard.best_score", [])
    return max((entry["value"] for entry in entries), default=0)


def damage_and_restart(game, data, env, name, record):
    """Damages the stores one way, starts the game briefly and checks that nothing was lost."""
    damage, said = DAMAGES[name]
    if name.startswith("the game service") and not (data / "gameservice.sqlite").exists():
        return []
    damage(data)
    # Long enough for the sign-in, after which the best is reported.
    started = subprocess.run([game, "--headless", "--frames", "300", "--clock", next_day(), "--data-dir", str(data)],
                             env=env, capture_output=True, text=True, timeout=120)
    problems = []
    if started.returncode != 0:
        problems.append(f"the start after the damage failed: exit {started.returncode}: {started.stderr[-200:]}")
    if said is not None and said not in started.stderr:
        problems.append(f"the start after the damage did not say '{said}': {started.stderr.strip()[-300:]}")
    if "fresh record" in started.stderr:
        problems.append(f"the start after the damage began a fresh record: {started.stderr.strip()[-300:]}")
    status, out, err = dump(game, str(data), env)
    if status != 0:
        problems.append(f"the record does not open after the repair: exit {status}: {err.strip()[-200:]}")
    elif json.loads(out) != record:
        problems.append(f"the repaired record differs: {record} then {out.strip()}")
    if name.startswith("the game service") and best_reported(game, data, env) != record.get("HighestScore", 0):
        problems.append(f"the fresh game service holds best {best_reported(game, data, env)}, "
                        f"the record {record.get('HighestScore', 0)}")
    return problems


_days = itertools.count(1)


def next_day():
    """The clock of the next game started: a day after the one before, so each can claim the daily reward
    and no start sees the clock go back."""
    return f"+{next(_days)}d"


def session(game, data, env, seed, frames):
    """A whole session that ends as the game's own quit does; its exit, its summary and its error lines."""
    done = subprocess.run([game, "--headless", "--autoplay", "--bot-reaction", "250", "--bot-jitter", "60", "--seed",
                           str(seed), "--frames", str(frames), "--summary", "--clock", next_day(), "--data-dir",
                           str(data)], env=env,
                          capture_output=True, text=True, timeout=300)
    lines = [line for line in done.stdout.splitlines() if line.startswith("{")]
    summary = json.loads(lines[-1]) if lines else {}
    return done.returncode, summary, done.stderr


def check_session_truth(game, data, env, seed, stored_before, expect_saved):
    """A session's exit says whether it saved, and the store agrees: no lie either way."""
    problems = []
    status, summary, err = session(game, data, env, seed, 20000)
    if status < 0:
        return [f"the session crashed (signal {-status}): {err.strip()[-200:]}"], None
    if "Sanitizer" in err or "runtime error:" in err:
        problems.append(f"the sanitizers reported: {err.strip()[-300:]}")
    code, out, dump_err = dump(game, str(data), env)
    if code != 0:
        return [f"the record does not open after the session: {dump_err.strip()[-200:]}"], None
    record = json.loads(out)
    failed_lines = [line for line in err.splitlines() if "not saved" in line or "could not be saved" in line]
    if status == 0:
        if expect_saved is False:
            problems.append("the session said it saved into a store that cannot be written")
        if (record.get("Gems"), record.get("HighestScore")) != (summary.get("gems"), summary.get("best")):
            problems.append(f"the session said it saved gems {summary.get('gems')}, best {summary.get('best')}, "
                            f"the store holds {record.get('Gems')}, {record.get('HighestScore')}")
    else:
        if expect_saved is True:
            problems.append(f"the session did not save: exit {status}: {err.strip()[-300:]}")
        if record != stored_before:
            problems.append(f"a session that said it could not save changed the record: {stored_before} then {record}")
        if not any("could not be saved" in line for line in failed_lines):
            problems.append(f"exit {status} without saying the progress could not be saved: {err.strip()[-300:]}")
        # The store says it once, not once a save.
        if sum("preferences: not saved" in line for line in failed_lines) > 1:
            problems.append(f"the failed save reported {len(failed_lines)} times")
    return problems, record


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--count", type=int, default=30)
    parser.add_argument("--seed", type=int, default=1)
    modes = parser.add_mutually_exclusive_group()
    modes.add_argument("--disk-full", action="store_true", help="the data folder's file system runs full")
    modes.add_argument("--read-only", action="store_true", help="the data folder is read-only")
    parser.add_argument("--assets", default=str(ASSETS), help="the game's assets (hero prices)")
    args = parser.parse_args()
    mode = "disk-full" if args.disk_full else "read-only" if args.read_only else None
    draw = random.Random(args.seed)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
    shop = json.loads((pathlib.Path(args.assets) / "game.json").read_text())["charactersShopData"]
    ratchet = Ratchet([hero["Price"] for hero in shop])
    failures = 0
    stored = False  # a record has been found once: from then on there must always be one
    cut_saves = 0
    damages = itertools.cycle(DAMAGES)
    damaged = set()
    with data_folder(mode) as root:
        data = root / "data"
        filler = None
        if mode is not None:
            # A first session stores a record to guard.
            problems, record = check_session_truth(args.game, data, env, draw.randrange(1 << 30), None, True)
            for problem in problems:
                print(f"FAIL first session: {problem}")
            failures += bool(problems)
            if record is None:
                print(f"{failures} failures before the kills")
                return 1
            ratchet.check(record)
            stored = True
            if mode == "read-only":
                for path in (data, *data.iterdir()):
                    path.chmod(0o555 if path.is_dir() else 0o444)
                remount = subprocess.run(["mount", "-o", "remount,ro", str(root)], capture_output=True, text=True)
                if remount.returncode != 0:
                    print(f"SKIPPED: cannot make the data folder read-only: {remount.stderr.strip()}")
                    return SKIPPED
        for kill in range(args.count):
            problems = []
            if mode == "disk-full" and kill == args.count // 3:
                # A third of the way in the saves find a few KB at most; two thirds in, none.
                filler = fill(root, draw.choice([0, 4096, 8192, 16384]))
            if filler is not None and kill == 2 * args.count // 3:
                fill(root, 0)
            with tempfile.TemporaryFile() as err_file:
                game = subprocess.Popen([args.game, "--headless", "--autoplay", "--bot-reaction", "250",
                                         "--bot-jitter", "60", "--seed", str(draw.randrange(1 << 30)),
                                         "--clock", next_day(),
                                         "--data-dir", str(data)], env=env, stdout=subprocess.DEVNULL,
                                        stderr=err_file)
                time.sleep(draw.uniform(0.05, 1.5))
                ended = game.poll()
                game.send_signal(signal.SIGKILL)
                game.wait()
                err_file.seek(0)
                game_err = err_file.read().decode(errors="replace").strip()
            if ended is not None:
                # The bot plays on until killed; only a store it cannot use may stop it, with a clear line.
                last_line = game_err.splitlines()[-1] if game_err else ""
                if mode is None or ended != 1 or not any(word in last_line for word in ("save", "preferences")):
                    problems.append(f"the game ended by itself (exit {ended}) before the kill: {game_err[-200:]}")
            if "Sanitizer" in game_err or "runtime error:" in game_err:
                problems.append(f"the sanitizers reported: {game_err[-300:]}")
            status, out, err = dump(args.game, str(data), env)
            if status == 1 and "stopped mid-save" in err:
                cut_saves += 1
                # A kill during a save leaves it half done: the next start of the game completes or undoes it.
                # (A few frames: the game opens its store when the main scene is built, after the first.)
                subprocess.run([args.game, "--headless", "--frames", "30", "--data-dir", str(data)], env=env,
                               capture_output=True, timeout=120)
                status, out, err = dump(args.game, str(data), env)
            if status == 1 and "no save record" in err and not stored:
                print(f"ok   kill {kill + 1}: killed before the first save")
                continue
            stored = stored or status == 0
            if status != 0:
                problems.append(f"the record does not open: exit {status}: {err.strip()[-200:]}")
            else:
                record = json.loads(out)
                problems += ratchet.check(record)
                if "warning" in err:
                    problems.append(f"the stored record needed repair: {err.strip()[-200:]}")
                if mode is None and kill % 3 == 2 and not problems:
                    name = next(damages)
                    more = damage_and_restart(args.game, data, env, name, record)
                    problems += [f"{name}: {problem}" for problem in more]
                    damaged.add(name)
            last = ratchet.last or {}
            verdict = "ok  " if not problems else "FAIL"
            print(f"{verdict} kill {kill + 1}: gems {last.get('Gems', 0)}, best {last.get('HighestScore', 0)}, "
                  f"heroes {sorted(owned_heroes(last))}" + ("; " + "; ".join(problems) if problems else ""))
            failures += bool(problems)
        if mode is not None:
            # A whole session on the full or read-only store: it says it could not save, and changes nothing.
            problems, _ = check_session_truth(args.game, data, env, draw.randrange(1 << 30), ratchet.last,
                                              False if mode == "read-only" or filler is not None else None)
            if mode == "disk-full" and filler is not None:
                filler.unlink()
                # With the space back, the next start saves again.
                more, record = check_session_truth(args.game, data, env, draw.randrange(1 << 30), ratchet.last, True)
                problems += more
                if record is not None:
                    problems += ratchet.check(record)
            for problem in problems:
                print(f"FAIL after the kills: {problem}")
            if not problems:
                print("ok   after the kills: a whole session on the " + mode + " store said it could not save and "
                      "changed nothing" + ("; with the space freed the next one saved" if filler is not None else ""))
            failures += bool(problems)
    if mode is None and args.count >= 3 * len(DAMAGES) and len(damaged) < len(DAMAGES):
        print(f"FAIL: damages not tried: {sorted(set(DAMAGES) - damaged)}")
        failures += 1
    print(f"{failures} failures in {args.count} kills ({cut_saves} cut a save off mid-write; damaged: "
          f"{', '.join(sorted(damaged)) or 'nothing'}); fields that moved on between kills: {ratchet.seen()}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
