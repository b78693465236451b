#!/usr/bin/env python3
"""Data-safety campaign against the built game: SIGKILLs at random moments, damaged stores, stores
damaged under their last commit (restored from the last good copy or the loss announced), several
instances on one folder and hostile stored values. Prints tries, failures and data lost per part.

Usage: python3 scripts/data-campaign.py build/quillfire [KILLS=60] [ROUNDS=6]"""
import os, random, shutil, signal, sqlite3, subprocess, sys, tempfile, time, glob, json

EXE = sys.argv[1]
KILLS = int(sys.argv[2]) if len(sys.argv) > 2 else 60
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 6
rng = random.Random(13)

def values(folder):
    db = sqlite3.connect(os.path.join(folder, "settings.db"))
    ok = db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
    rows = dict(db.execute("SELECT key, value FROM settings").fetchall())
    db.close()
    return ok, rows

def run(args, timeout=120):
    return subprocess.run([EXE] + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)

def summary(output):
    for line in output.decode(errors="replace").splitlines()[::-1]:
        if line.startswith('{"outcome"'):
            return json.loads(line)
    return None

def part_kills():
    folder = tempfile.mkdtemp(prefix="qf-campaign-")
    tries = failures = lost = 0
    kills_done = runs_done = 0
    for i in range(KILLS):
        tries += 1
        before = values(folder)[1] if os.path.exists(os.path.join(folder, "settings.db")) else {}
        p = subprocess.Popen([EXE, "--headless", "--autopilot", "--planet", "1", "--seed", str(i + 1),
                              "--data-dir", folder], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        time.sleep(rng.uniform(0.05, 2.5))
        p.send_signal(signal.SIGKILL)
        out, _ = p.communicate()
        finished = summary(out)
        ok, after = values(folder)
        if not ok or glob.glob(os.path.join(folder, "settings.db.damaged-*")):
            failures += 1
        # Nothing committed may go backwards; a finished run's kills must all be there.
        for key in ("DataRunCount", "DataKillCount", "DataTotalCoinCount"):
            if int(after.get(key, 0)) < int(before.get(key, 0)):
                lost += 1
        if finished:
            runs_done += 1
            kills_done += finished["kills"]
            if int(after.get("DataKillCount", 0)) < int(before.get("DataKillCount", 0)) + finished["kills"]:
                lost += 1
        # The wallet and the lifetime total move together (the autopilot buys nothing).
        if int(after.get("DataCoinCount", 0)) != int(after.get("DataTotalCoinCount", 0)):
            lost += 1
    ok, rows = values(folder)
    shutil.rmtree(folder)
    print(f"SIGKILL: {tries} kills, {failures} failures (damaged or unreadable store), {lost} values lost; "
          f"{runs_done} runs finished before their kill ({kills_done} kills)")

def part_damage():
    tries = failures = 0
    for i in range(20):
        folder = tempfile.mkdtemp(prefix="qf-campaign-")
        run(["--headless", "--frames", "5", "--data-dir", folder])
        path = os.path.join(folder, "settings.db")
        data = bytearray(open(path, "rb").read())
        kind = i % 4
        if kind == 0: data = data[: rng.randrange(len(data))]
        elif kind == 1:
            for _ in range(50): data[rng.randrange(len(data))] = rng.randrange(256)
        elif kind == 2: data = bytearray(os.urandom(len(data)))
        else: data = bytearray(b"SQLite format 3\0" + os.urandom(4000))
        open(path, "wb").write(data)
        tries += 1
        r = run(["--headless", "--frames", "5", "--data-dir", folder])
        ok, rows = values(folder)
        if r.returncode != 0 or not ok or int(rows.get("DataRunCount", 0)) < 1:
            failures += 1
        shutil.rmtree(folder)
    print(f"damaged store: {tries} files, {failures} failures")

# The game's own commit, made from outside: a value and the store's generation in one transaction,
# then the sidecar, then the process dies without closing, so the commit stays in the write-ahead log.
COMMIT_AND_DIE = """
import os, sqlite3, sys
path, key, value = sys.argv[1], sys.argv[2], int(sys.argv[3])
db = sqlite3.connect(path, isolation_level=None)
db.execute("PRAGMA synchronous=FULL")
db.execute("BEGIN IMMEDIATE")
db.execute("INSERT INTO settings (key, type, value) VALUES (?, 'int', ?) "
           "ON CONFLICT(key) DO UPDATE SET value = excluded.value", (key, value))
db.execute("INSERT INTO store_generation (id, generation) VALUES (1, 1) "
           "ON CONFLICT(id) DO UPDATE SET generation = generation + 1")
db.execute("COMMIT")
generation = db.execute("SELECT generation FROM store_generation").fetchone()[0]
with open(path + ".generation.tmp", "w") as f: f.write(f"{generation}\\n")
os.rename(path + ".generation.tmp", path + ".generation")
os._exit(0)
"""

def flip_byte(path):
    data = bytearray(open(path, "rb").read())
    data[rng.randrange(len(data))] ^= 1 << rng.randrange(8)
    open(path, "wb").write(data)

def part_restore():
    kinds = ["store cut to 0 bytes", "log truncated", "log emptied", "log bit-flipped", "boards emptied"]
    tries = {k: 0 for k in kinds}; restored = {k: 0 for k in kinds}; silent = {k: 0 for k in kinds}
    for i in range(len(kinds) * 6):
        kind = kinds[i % len(kinds)]
        folder = tempfile.mkdtemp(prefix="qf-campaign-")
        # One finished run: progress, a best score and the last good copies, taken at its end.
        run(["--headless", "--autopilot", "--planet", "1", "--seed", str(300 + i), "--data-dir", folder])
        path = os.path.join(folder, "settings.db")
        scores = os.path.join(folder, "scores.db")
        kept = int(values(folder)[1].get("DataKillCount", 0))
        board_rows = sqlite3.connect(scores).execute("SELECT COUNT(*) FROM scores").fetchone()[0]
        # A later commit that only the write-ahead log holds.
        subprocess.run([sys.executable, "-c", COMMIT_AND_DIE, path, "DataKillCount", str(kept + 1000)], check=True)
        wal = path + "-wal"
        if kind == "store cut to 0 bytes":
            open(path, "wb").close()
            for extra in (wal, path + "-shm"):
                if os.path.exists(extra): os.remove(extra)
        elif kind == "log truncated": os.truncate(wal, rng.randrange(1, os.path.getsize(wal)))
        elif kind == "log emptied": os.truncate(wal, 0)
        elif kind == "log bit-flipped": flip_byte(wal)
        else:
            open(scores, "wb").close()
            for extra in (scores + "-wal", scores + "-shm"):
                if os.path.exists(extra): os.remove(extra)
        tries[kind] += 1
        r = run(["--headless", "--frames", "5", "--data-dir", folder])
        told = b"was damaged" in r.stdout
        if kind == "boards emptied":
            rows = sqlite3.connect(scores).execute("SELECT COUNT(*) FROM scores").fetchone()[0]
            back = rows >= board_rows and r.returncode == 0
            lost = rows < board_rows
        else:
            after = int(values(folder)[1].get("DataKillCount", 0))
            back = after >= kept and r.returncode == 0
            lost = after < kept + 1000
        if back: restored[kind] += 1
        if (lost or not back) and not told: silent[kind] += 1
        shutil.rmtree(folder)
    for kind in kinds:
        print(f"damaged store with its last commit in the log, {kind}: {tries[kind]} tries, "
              f"{restored[kind]} restored from the last good copy, {silent[kind]} lost without a message")

def part_instances():
    folder = tempfile.mkdtemp(prefix="qf-campaign-")
    tries = failures = lost_runs = 0
    kills = coins = 0
    for r in range(ROUNDS):
        procs = [subprocess.Popen([EXE, "--headless", "--autopilot", "--planet", "1", "--seed", str(100 + r * 4 + k),
                                   "--data-dir", folder], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                 for k in range(4)]
        for p in procs:
            out, _ = p.communicate()
            tries += 1
            s = summary(out)
            if p.returncode != 0 or not s:
                failures += 1
                continue
            kills += s["kills"]; coins += s["coins"]
    ok, rows = values(folder)
    if int(rows.get("DataCoinCount", 0)) != int(rows.get("DataTotalCoinCount", 0)):
        print("  wallet and total coins differ:", rows.get("DataCoinCount"), rows.get("DataTotalCoinCount"))
    if int(rows.get("DataKillCount", 0)) != kills or int(rows.get("DataTotalCoinCount", 0)) != coins:
        lost_runs += 1
    shutil.rmtree(folder)
    print(f"four instances at once: {ROUNDS} rounds, {tries} runs, {failures} failures; stored kills "
          f"{rows.get('DataKillCount')} of {kills}, coins {rows.get('DataTotalCoinCount')} of {coins}; "
          f"{'no run lost' if not lost_runs else 'RUNS LOST'}")

def part_hostile():
    tries = failures = 0
    cases = [("DataCurrentPlanet", 2147483647), ("DataCurrentPlanet", -2147483648), ("DataDeathCount", 2147483647),
             ("DataCoinCount", -2147483648), ("DataLanguage", 2147483647), ("DataLastTipIndex", -5),
             ("DataEndlessTime", float("nan")), ("DataKillCount", -1)]
    for key, value in cases:
        for args in (["--headless", "--frames", "600"], ["--headless", "--autopilot", "--planet", "2", "--frames", "3000"]):
            folder = tempfile.mkdtemp(prefix="qf-campaign-")
            run(["--headless", "--frames", "2", "--data-dir", folder])
            db = sqlite3.connect(os.path.join(folder, "settings.db"))
            db.execute("INSERT INTO settings (key, type, value) VALUES (?, ?, ?) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       (key, "float" if isinstance(value, float) else "int", value))
            db.commit(); db.close()
            tries += 1
            try:
                r = run(args + ["--data-dir", folder], timeout=60)
                if r.returncode != 0: failures += 1
            except subprocess.TimeoutExpired:
                failures += 1
            shutil.rmtree(folder)
    print(f"hostile stored values: {tries} launches, {failures} failures (hang, crash or error)")

part_kills(); part_damage(); part_restore(); part_instances(); part_hostile()
