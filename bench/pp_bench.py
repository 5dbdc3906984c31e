#!/usr/bin/env python3
"""The program's --pp on past-performance files, beside --report.

  pp_bench.py ZELTRAN [--runs 10] [--cards 100]

Writes cards in the comma-delimited single-file past-performance layout
(1,435 fields a line, a line per horse, text in double quotes): a card of 9
races and 83 horses, and a season of --cards such cards a day apart at one
track, every horse with ten past races, twelve workouts and now and then a
first-time starter or a race its Ability Time cannot use. Each figure is
the median wall time of --runs starts of the program, from spawn to exit, in
a fresh state folder and without the card library: `--pp` of the one card
(goal 100 ms), `--pp` of the season in one start (goal 5 s), and `--report`
of the card's journal, each also per race. Prints; fails only when the
program does not run as asked.
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

FIELDS = 1435
MENU = [990, 1100, 1210, 1320, 1430, 1540, 1760, 1800, 1830, 1870, 1980, 2090, 2200, 2640]
# The lengths races are mostly run at, sprints first.
COMMON = [1100, 1210, 1320, 1430, 1540, 1760, 1830, 1870, 1980]
WORDS = ["BLUE", "IRON", "SEA", "GOLD", "NIGHT", "RED", "TIN", "LAST", "DUST", "PAPER", "LOW", "HIGH",
         "SILVER", "NORTH", "WILD", "QUIET", "LANTERN", "DUKE", "HAWK", "LEAF", "OWL", "FOX", "CUP", "CALL"]
COMMENTS = ["Evenly late", "Bumped start", "Wide turn", "Rallied", "Faded", "Inside trip", "Steadied"]


def ymd(day):
    """yyyymmdd of a day number counted from 2024-01-01, months of 28 days."""
    return f"{2024 + day // 336}{1 + day // 28 % 12:02d}{1 + day % 28:02d}"


def seconds(yards, rnd):
    # About 12 seconds a furlong, a little slower as the race goes on.
    furlongs = yards / 220
    return round(furlongs * 11.9 + furlongs * furlongs * 0.05 + rnd.uniform(-1.2, 1.2), 2)


def horse_line(rnd, track, day, race, yards, purse, name):
    f = {1: f'"{track}"', 2: f'"{ymd(day)}"', 3: str(race), 6: str(yards), 12: str(purse),
         44: f"{rnd.choice([2, 3, 4.5, 5, 6, 8, 10, 15, 20, 30]):.2f}", 45: f'"{name}"'}
    for w in range(12):
        f[102 + w] = ymd(day - 3 - 5 * w)
        f[114 + w] = f"{(-1 if rnd.random() < 0.1 else 1) * rnd.uniform(35, 62):.2f}"
        f[138 + w] = str(rnd.choice([660, 880, 880, 1100, 1320]))
    if rnd.random() < 0.05:
        return ",".join(f.get(i, "") for i in range(1, FIELDS + 1))  # a first-time starter
    last = day - rnd.choice([7, 14, 21, 25, 30, 45])
    for i in range(10):
        past = last - 21 * i
        dist = rnd.choice(COMMON)
        field = rnd.randint(6, 12)
        calls = [rnd.randint(1, field) for _ in range(4)]
        f[256 + i] = f'"{ymd(past)}"'
        f[266 + i] = "21" if i < 9 else ""
        f[316 + i] = str(dist)
        f[346 + i] = str(field)
        f[396 + i] = f'"{rnd.choice(COMMENTS)}"'
        f[556 + i] = str(purse * rnd.choice([8, 10, 12, 15]) // 10)
        for c, (pos, lengths) in enumerate(zip((576, 586, 606, 616), (656, 676, 716, 736))):
            f[pos + i] = f'"{calls[c]}"'
            f[lengths + i] = f"{rnd.uniform(0, 9):.2f}"
        f[866 + i] = str(rnd.randint(5, 42))
        f[876 + i] = f"{seconds(440, rnd):.2f}"
        f[896 + i] = f"{seconds(880, rnd):.2f}"
        f[916 + i] = f"{seconds(1320, rnd):.2f}"
        f[1036 + i] = f"{seconds(dist, rnd):.2f}"
    return ",".join(f.get(i, "") for i in range(1, FIELDS + 1))


def card(rnd, track, day, sizes):
    lines = []
    for race, horses in enumerate(sizes, start=1):
        yards = rnd.choice(COMMON)
        purse = rnd.choice([20000, 30000, 45000, 60000])
        names = rnd.sample([f"{a} {b}" for a in WORDS for b in WORDS if a != b], horses)
        lines += [horse_line(rnd, track, day, race, yards, purse, name) for name in names]
    return "".join(line + "\r\n" for line in lines)


def timed(argv, cwd, runs, env, fresh):
    times = []
    out = b""
    for _ in range(runs):
        fresh()
        start = time.perf_counter()
        done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        times.append((time.perf_counter() - start) * 1000)
        if done.returncode != 0:
            sys.exit(f"pp_bench: {' '.join(argv[:4])} ended with {done.returncode}: {done.stderr.decode()[:500]}")
        out = done.stdout
    return statistics.median(times), out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltran")
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--cards", type=int, default=100)
    args = ap.parse_args()
    zeltran = os.path.abspath(args.zeltran)
    rnd = random.Random(20261221)
    # 83 horses in 9 races.
    sizes = [8, 10, 9, 12, 7, 9, 10, 8, 10]
    with tempfile.TemporaryDirectory(prefix="zeltran-pp-bench-") as folder:
        state = os.path.join(folder, "state")
        env = dict(os.environ, XDG_STATE_HOME=state)

        def fresh():
            shutil.rmtree(state, ignore_errors=True)

        one = os.path.join(folder, "card.DRF")
        with open(one, "w") as f:
            f.write(card(rnd, "AQU", 100, sizes))
        season = []
        for n in range(args.cards):
            path = os.path.join(folder, f"season{n:03d}.DRF")
            with open(path, "w") as f:
                f.write(card(rnd, "BEL", 200 + n, sizes))
            season.append(path)

        card_ms, out = timed([zeltran, "--no-library", "--pp", one], folder, args.runs, env, fresh)
        lines = out.decode().splitlines()
        journal = lines[0]
        rated = sum(int(line.split(": ")[1].split()[0]) for line in lines[1:]
                    if line.split(": ")[1][0].isdigit() and "horse" in line)
        races = sum(1 for line in lines[1:] if " rated, " in line and not line.split(": ")[1].startswith("0 "))
        kept = os.path.join(folder, "card.journal")
        shutil.copy(journal, kept)
        season_ms, season_out = timed([zeltran, "--no-library", "--pp"] + season, folder, max(1, args.runs // 5),
                                      env, fresh)
        season_races = season_out.decode().count(" rated, ")
        report_ms, _ = timed([zeltran, "--report", kept], folder, args.runs, env, lambda: None)
    print(f"{'figure':<62} {'median':>10} {'a race':>9}")
    print(f"{f'--pp, a card of 9 races, {rated} of 83 horses rated (goal 100 ms)':<62} "
          f"{card_ms:>8.2f}ms {card_ms / races:>7.2f}ms")
    print(f"{f'--pp, {args.cards} cards, {season_races} races (goal 5 s)':<62} "
          f"{season_ms / 1000:>8.2f}s  {season_ms / season_races:>7.2f}ms")
    print(f"{f'--report of the card journal, {races} races':<62} {report_ms:>8.2f}ms {report_ms / races:>7.2f}ms")


if __name__ == "__main__":
    main()
