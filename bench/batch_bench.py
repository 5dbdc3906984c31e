#!/usr/bin/env python3
"""The batch modes on one card journal of 1,000 simulated races, beside awk
reading its lines.

  batch_bench.py ZELTRAN [--before BINARY] [--races 1000] [--runs 11]
                 [--keep DIR] [--simulate PATH] [--peak-run PATH]

The journal is made once under --keep (build/batch-bench): the simulator's
cards (zeltran_simulate_library --journals) typed as one card, each card's
dates moved to the first one's race day and the races numbered on. For each
build: --report, --csv, --explain without a library and --import into a new
library, each started by peak_run (bench/peak_run.cpp): the median wall
time, the fastest, and the peak resident memory, beside awk (and gawk, when
it is there) reading every line of the journal. The goals: within 5x of
awk, in memory within 3x the journal plus 16 MB. Prints a table; fails only
when something cannot run.
"""
import argparse
import datetime
import glob
import os
import shutil
import statistics
import subprocess
import sys
import tempfile


class Fail(Exception):
    pass


def day(text):
    return datetime.datetime.strptime(text, "%m/%d/%y").date()


def one_card(cards):
    """The cards' journals as one card of all their races."""
    lines = []
    first = None
    number = 0
    files = sorted(glob.glob(os.path.join(cards, "card-*.journal")))
    for i, name in enumerate(files):
        card = open(name).read().split("\n")[:-1]
        date = day(next(l for l in card if l.startswith("race-date:")).split(": ")[1])
        first = first or date
        start = 0 if i == 0 else next(k for k, l in enumerate(card) if l.startswith("race-number:"))
        for line in card[start:]:
            if line.startswith("race-number:"):
                number += 1
                line = f"race-number: {number}"
            elif line.startswith("last-race-date:"):
                line = "last-race-date: " + (day(line.split(": ")[1]) + (first - date)).strftime("%m/%d/%y")
            lines.append(line)
        if i + 1 < len(files):
            if lines[-1] != "another-race: n":
                raise Fail(f"{name} does not end with its last race")
            lines[-1] = "another-race: y"
    return "\n".join(lines) + "\n", number


def kept_journal(simulate, keep, races):
    journal = os.path.join(keep, f"card-of-{races}.journal")
    if not os.path.exists(journal):
        cards = os.path.join(keep, f"cards-{races}")
        shutil.rmtree(cards, ignore_errors=True)
        subprocess.run([simulate, "--journals", cards, str(races)], check=True, stdout=subprocess.DEVNULL)
        text, made = one_card(cards)
        if made != races:
            raise Fail(f"the simulator made {made} races, not {races}")
        with open(journal + ".new", "w") as f:
            f.write(text)
        os.replace(journal + ".new", journal)
    return journal


def run(peak_run, argv, cwd):
    """(milliseconds, peak kB) of argv through peak_run; Fail unless it ends with 0."""
    with tempfile.NamedTemporaryFile(prefix="zeltran-peak-") as figures:
        done = subprocess.run([peak_run, figures.name] + argv, cwd=cwd, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if done.returncode == 0:
            ms, kb, status = open(figures.name).read().split()
            if status == "0":
                return float(ms), int(kb)
        raise Fail(f"{' '.join(argv)} did not run: {done.stderr.decode(errors='replace').strip()[-400:]}")


def timed(peak_run, argv, cwd, runs, before=None):
    samples = []
    for _ in range(runs):
        if before:
            before()
        samples.append(run(peak_run, argv, cwd))
    return statistics.median(s[0] for s in samples), min(s[0] for s in samples), max(s[1] for s in samples)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zeltran")
    ap.add_argument("--before", help="an earlier build of the program, measured beside it")
    ap.add_argument("--races", type=int, default=1000)
    ap.add_argument("--runs", type=int, default=11)
    ap.add_argument("--keep", default="build/batch-bench")
    ap.add_argument("--simulate", help="zeltran_simulate_library (the one beside ZELTRAN's build)")
    ap.add_argument("--peak-run", help="bench/peak_run (the one beside ZELTRAN's build)")
    args = ap.parse_args()
    zeltran = os.path.abspath(args.zeltran)
    build = os.path.dirname(os.path.dirname(zeltran))
    simulate = os.path.abspath(args.simulate or os.path.join(build, "tools", "zeltran_simulate_library"))
    peak_run = os.path.abspath(args.peak_run or os.path.join(build, "bench", "peak_run"))
    os.makedirs(args.keep, exist_ok=True)
    journal = os.path.abspath(kept_journal(simulate, args.keep, args.races))
    size = os.path.getsize(journal)

    builds = [("after", zeltran)] + ([("before", os.path.abspath(args.before))] if args.before else [])
    with tempfile.TemporaryDirectory(prefix="zeltran-batch-bench-") as work:
        library = os.path.join(work, "cards.sqlite")

        def fresh_library():
            for end in ("", "-wal", "-shm"):
                if os.path.exists(library + end):
                    os.unlink(library + end)

        floors = [("awk", timed(peak_run, ["awk", "{ n += length($0) } END { print n }", journal], work, args.runs))]
        if shutil.which("gawk"):
            floors.append(("gawk", timed(peak_run, ["gawk", "{ n += length($0) } END { print n }", journal],
                                         work, args.runs)))
        awk = floors[0][1][0]
        print(f"A card journal of {args.races} races, {size} bytes; goals: within 5x awk, "
              f"in {(3 * size + 16 * 1024 * 1024) / 1e6:.1f} MB")
        print(f"{'figure':<34} {'median':>9} {'fastest':>9} {'x awk':>6} {'peak':>9} {'x journal':>9}")
        for name, (median, fastest, kb) in floors:
            print(f"{name + ' reading its lines':<34} {median:>7.1f}ms {fastest:>7.1f}ms {median / awk:>6.1f} "
                  f"{kb / 1024:>7.1f}MB {kb * 1024 / size:>9.2f}")
        for label, binary in builds:
            modes = [
                ("--report", [binary, "--report", journal], None),
                ("--csv", [binary, "--csv", journal], None),
                ("--explain --no-library", [binary, "--explain", journal, "--no-library"], None),
                ("--import, a new library", [binary, "--library", library, "--import", journal], fresh_library),
            ]
            for name, argv, before in modes:
                median, fastest, kb = timed(peak_run, argv, work, args.runs, before)
                print(f"{label + ' ' + name:<34} {median:>7.1f}ms {fastest:>7.1f}ms {median / awk:>6.1f} "
                      f"{kb / 1024:>7.1f}MB {kb * 1024 / size:>9.2f}")


if __name__ == "__main__":
    try:
        main()
    except (Fail, subprocess.CalledProcessError, OSError) as e:
        sys.exit(f"batch_bench: {e}")
