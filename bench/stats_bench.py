#!/usr/bin/env python3
"""--stats, --odds and --card of the program over a simulated library.

  stats_bench.py ZELTRAN SIMULATE_LIBRARY JOURNAL [--runs 15] [--races 3000] [--backtest-races 30000]

SIMULATE_LIBRARY (tools/zeltran_simulate_library) makes a library of
--races simulated races of 10 horses with their results in a fresh folder;
each figure is then the median wall time of --runs starts of the program,
from spawn to exit, standard output read to its end: --stats, --stats
--model, and --odds and --card of the card JOURNAL (12 races of 15 horses),
and --backtest, also over a second library of --backtest-races races.
--odds is timed twice: with the fit refreshed every time (the cache folder
emptied before each start), and with the fit kept in the cache folder as a
second run finds it, and once more with a tote board for every horse of the
card (--tote), so that every chance has its interval, public odds and edge.
Prints; fails only when a program does not run as asked.
"""
import argparse
import csv
import io
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, env, runs, before=None):
    times = []
    for _ in range(runs):
        if before:
            before()
        start = time.perf_counter()
        done = subprocess.run(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        times.append((time.perf_counter() - start) * 1000)
        if done.returncode != 0:
            sys.exit(f"stats_bench: {' '.join(argv)} ended with {done.returncode}: {done.stderr.decode()}")
    return statistics.median(times), min(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltran")
    ap.add_argument("simulate")
    ap.add_argument("journal")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--races", type=int, default=3000)
    ap.add_argument("--backtest-races", type=int, default=30000, help="0: no walk over a larger library")
    args = ap.parse_args()
    zeltran = os.path.abspath(args.zeltran)
    journal = os.path.abspath(args.journal)
    with tempfile.TemporaryDirectory(prefix="zeltran-stats-bench-") as folder:
        library = os.path.join(folder, "cards.sqlite")
        cache = os.path.join(folder, "cache")
        subprocess.run([os.path.abspath(args.simulate), library, str(args.races)], check=True,
                       stdout=subprocess.DEVNULL)
        env = dict(os.environ, XDG_CACHE_HOME=cache)
        lib = ["--library", library]

        def empty_cache():
            shutil.rmtree(cache, ignore_errors=True)

        # A tote board of every horse of the card, from the names --odds --csv gives.
        tote = os.path.join(folder, "tote.csv")
        listed = subprocess.run([zeltran, "--odds", journal, "--csv"] + lib, env=env, check=True,
                                stdout=subprocess.PIPE).stdout.decode()
        with open(tote, "w", newline="") as board:
            out = csv.writer(board)
            out.writerow(["race", "horse", "odds"])
            for n, row in enumerate(csv.DictReader(io.StringIO(listed))):
                out.writerow([row["race"], row["horse"], f"{2 + n % 9}-1"])
        rows = [
            (f"--stats, {args.races} races (goal 100 ms)", timed([zeltran, "--stats"] + lib, env, args.runs)),
            ("--stats --model (the fit and its check)", timed([zeltran, "--stats", "--model"] + lib, env, args.runs)),
            ("--odds, 12 races, fitted each time", timed([zeltran, "--odds", journal] + lib, env, args.runs,
                                                         empty_cache)),
            ("--odds, 12 races, fit cached (goal 50 ms)", timed([zeltran, "--odds", journal] + lib, env, args.runs)),
            ("--odds --tote, 12 races, fit cached (50 ms)",
             timed([zeltran, "--odds", journal, "--tote", tote] + lib, env, args.runs)),
            ("--card, 12 races, fit cached", timed([zeltran, "--card", journal] + lib, env, args.runs)),
            (f"--backtest, {args.races} races (goal 2 s)", timed([zeltran, "--backtest"] + lib, env, 3)),
            ("cold start (--version)", timed([zeltran, "--version"], env, args.runs)),
        ]
        if args.backtest_races:
            # The walk over a larger library: goal 20 s for 30,000 races.
            big = os.path.join(folder, "big.sqlite")
            subprocess.run([os.path.abspath(args.simulate), big, str(args.backtest_races)], check=True,
                           stdout=subprocess.DEVNULL)
            rows.append((f"--backtest, {args.backtest_races} races (goal 20 s at 30000)",
                         timed([zeltran, "--backtest", "--library", big], env, 1)))
    print(f"{'figure':<44} {'median':>9} {'fastest':>9}")
    for name, (median, fastest) in rows:
        print(f"{name:<44} {median:>7.2f}ms {fastest:>7.2f}ms")


if __name__ == "__main__":
    main()
