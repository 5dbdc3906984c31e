#!/usr/bin/env python3
"""--import of 300 journals of 10 races of 10 horses, beside --report.

  import_bench.py ZELTRAN JOURNALS_FOLDER [--runs 3]

Times the built program from spawn to exit: `--import` of every journal of
the folder into a fresh library (3,000 races added), then again into the
library that holds them (3,000 replaced), the median of --runs each; then
`--report` of one journal and the cold start (`--version`), the median of
20 starts, so that the figure per race stands beside --report's. Prints;
fails only when the program does not run as asked.
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, cwd, env=None):
    start = time.perf_counter()
    done = subprocess.run(argv, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    ms = (time.perf_counter() - start) * 1000
    if done.returncode != 0:
        sys.exit(f"import_bench: {argv[0]} {argv[1]} ended with {done.returncode}: {done.stderr.decode()[:400]}")
    return ms, done.stdout


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltran")
    ap.add_argument("journals")
    ap.add_argument("--runs", type=int, default=3)
    args = ap.parse_args()
    zeltran = os.path.abspath(args.zeltran)
    journals = sorted(glob.glob(os.path.join(os.path.abspath(args.journals), "*.journal")))
    if not journals:
        sys.exit(f"import_bench: no journals in {args.journals}")
    fresh, again = [], []
    races = 0
    with tempfile.TemporaryDirectory(prefix="zeltran-import-bench-") as folder:
        for run in range(args.runs):
            library = os.path.join(folder, f"cards-{run}.sqlite")
            ms, out = timed([zeltran, "--library", library, "--import"] + journals, folder)
            fresh.append(ms)
            races = sum(int(line.split(": ")[1].split(" ")[0]) for line in out.decode().splitlines())
            ms, out = timed([zeltran, "--library", library, "--import"] + journals, folder)
            again.append(ms)
        start = statistics.median(timed([zeltran, "--version"], folder)[0] for _ in range(20))
        report = statistics.median(timed([zeltran, "--report", journals[0]], folder)[0] for _ in range(20))
    fresh_ms, again_ms = statistics.median(fresh), statistics.median(again)
    per_report = (report - start) / 10
    print(f"{'figure':<52} {'median':>10} {'per race':>10}")
    print(f"{f'--import of {len(journals)} journals, {races} races added (goal 3 s)':<52} "
          f"{fresh_ms:>8.0f}ms {fresh_ms / max(races, 1):>8.3f}ms")
    print(f"{'--import of them again, every race replaced':<52} {again_ms:>8.0f}ms {again_ms / max(races, 1):>8.3f}ms")
    print(f"{'--report of one journal of 10 races, less the start':<52} {report - start:>8.1f}ms {per_report:>8.3f}ms")
    print(f"{'cold start (--version)':<52} {start:>8.1f}ms")


if __name__ == "__main__":
    main()
