#!/usr/bin/env python3
"""The program's --report on a card journal, beside its cold start.

  report_bench.py ZELTRAN JOURNAL [--runs 30]

Each figure is the median wall time of --runs starts of the program, from
spawn to exit, standard output to a pipe that is read to its end: `--report
JOURNAL` (every race replayed and its report written), and `--version` (the
start of the program and nothing else). Prints; fails only when the program
does not run as asked.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time


def timed(argv, cwd, runs):
    times = []
    out = b""
    for _ in range(runs):
        start = time.perf_counter()
        done = subprocess.run(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        times.append((time.perf_counter() - start) * 1000)
        if done.returncode != 0:
            sys.exit(f"report_bench: {' '.join(argv)} ended with {done.returncode}: {done.stderr.decode()}")
        out = done.stdout
    return statistics.median(times), min(times), out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltran")
    ap.add_argument("journal")
    ap.add_argument("--runs", type=int, default=30)
    args = ap.parse_args()
    zeltran = os.path.abspath(args.zeltran)
    journal = os.path.abspath(args.journal)
    # The program reads (and creates) ZELTRAN.CFG where it runs.
    with tempfile.TemporaryDirectory(prefix="zeltran-report-bench-") as folder:
        timed([zeltran, "--version"], folder, 3)  # caches warm
        start_ms, start_min, _ = timed([zeltran, "--version"], folder, args.runs)
        report_ms, report_min, out = timed([zeltran, "--report", journal], folder, args.runs)
    races = out.count(b"Race No.:")
    print(f"{'figure':<44} {'median':>9} {'fastest':>9}")
    print(f"{'cold start (--version)':<44} {start_ms:>7.2f}ms {start_min:>7.2f}ms")
    print(f"{f'--report, {races} races of 15 horses (goal 20 ms)':<44} {report_ms:>7.2f}ms {report_min:>7.2f}ms")
    print(f"{'  of which replay and reports':<44} {report_ms - start_ms:>7.2f}ms")


if __name__ == "__main__":
    main()
