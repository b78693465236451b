#!/usr/bin/env python3
"""Data-safety campaign against the built game: SIGKILLs at random moments, damaged stores, several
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

part_kills(); part_damage(); part_instances(); part_hostile()
