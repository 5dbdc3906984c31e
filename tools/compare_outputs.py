#!/usr/bin/env python3
"""Two builds of the program side by side, on every batch mode.

Each binary gets the same inputs in a folder of its own (its own HOME and
XDG folders, so no cache or journal of one reaches the other):

  - --report, --csv and --explain of every journal under the given folders
    (by default the tests' fixtures and the fuzz seeds that are journals);
  - a simulated card library, made once by SIMULATOR --journals: its
    journals imported with --import, its results.csv with --import-results,
    then --report, --csv and --explain of its first cards, --pp of the
    past-performance seeds, --stats (plain, --csv, --model, --sprints, --routes, --since),
    --odds and --card of two of its journals, --odds --csv, --explain of a
    journal beside the library, and --export.

Standard output, standard error (with the folder's path taken out) and the
exit status of every run are compared. Prints one line per run that differs
with its first differing line, and a count; exits 1 when any differs.

A change meant to show may be set aside, and is counted apart:
  --drop-column NAME  a CSV column the new build added (taken out of both)
  a journal the old build refuses as a version it does not read
  an option the old build does not have

  tools/compare_outputs.py OLD NEW SIMULATOR [--races N] [--drop-column NAME]... [JOURNAL_DIR...]
"""
import argparse
import csv
import io
import re
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DEFAULT_DIRS = [
    "tests/platform/fixtures",
    "fuzz/seeds/replay",
    "fuzz/seeds/explain",
    "fuzz/seeds/journal",
    "fuzz/seeds/journal_versions",
]


def journals_under(dirs):
    found = []
    for folder in dirs:
        path = folder if os.path.isabs(folder) else os.path.join(ROOT, folder)
        for base, _, files in os.walk(path):
            found += [os.path.join(base, f) for f in sorted(files)]
    return sorted(found)


class Runner:
    """One binary with a home of its own."""

    def __init__(self, binary, work):
        self.binary = os.path.abspath(binary)
        self.home = work
        for sub in ("cache", "data", "state", "config"):
            os.makedirs(os.path.join(work, sub), exist_ok=True)
        self.env = dict(os.environ, HOME=work, LANG="C.UTF-8",
                        XDG_CACHE_HOME=os.path.join(work, "cache"),
                        XDG_DATA_HOME=os.path.join(work, "data"),
                        XDG_STATE_HOME=os.path.join(work, "state"),
                        XDG_CONFIG_HOME=os.path.join(work, "config"))

    def run(self, args):
        done = subprocess.run([self.binary] + args, cwd=self.home, env=self.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=600)
        def clean(text):
            text = text.replace(self.home.encode(), b"HOME")
            return re.sub(rb"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d", b"DATE_TIME", text)
        return clean(done.stdout), clean(done.stderr), done.returncode


def first_difference(a, b):
    la, lb = a.split(b"\n"), b.split(b"\n")
    for i, (x, y) in enumerate(zip(la, lb)):
        if x != y:
            return f"line {i + 1}: {x[:70]!r} / {y[:70]!r}"
    return f"{len(la)} lines / {len(lb)} lines"


NEWER_VERSION = b"names a version of the card journal this program does not read"


def names_any(text, names):
    header = text.split(b"\n", 1)[0].rstrip(b"\r").decode("utf-8", "surrogateescape").split(",")
    return any(n in header for n in names)


def without_columns(text, names):
    """CSV text less the named columns, written again the one way for both builds."""
    rows = list(csv.reader(io.StringIO(text.decode("utf-8", "surrogateescape"), newline="")))
    if not rows:
        return text
    keep = [i for i, n in enumerate(rows[0]) if n not in names]
    out = io.StringIO(newline="")
    writer = csv.writer(out, lineterminator="\r\n")
    for row in rows:
        writer.writerow([row[i] for i in keep if i < len(row)])
    return out.getvalue().encode("utf-8", "surrogateescape")


def compare(name, old, new, differing, expected, dropped):
    if old[2] == 2 and new[2] != 2 and b"unknown argument" in old[1]:
        expected.append(f"{name}: the old build has no such option")
        return
    if NEWER_VERSION in old[1] and NEWER_VERSION not in new[1]:
        expected.append(f"{name}: the old build does not read this journal's version")
        return
    if dropped and (names_any(old[0], dropped) or names_any(new[0], dropped)):
        cut = [without_columns(old[0], dropped), without_columns(new[0], dropped)]
        expected.append(f"{name}: compared without {', '.join(dropped)}")
        old, new = (cut[0],) + old[1:], (cut[1],) + new[1:]
    for part, a, b in zip(("stdout", "stderr", "status"), old, new):
        if a != b:
            what = first_difference(a, b) if part != "status" else f"{a} / {b}"
            differing.append(f"{name}: {part} differs: {what}")
            return


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("simulator")
    parser.add_argument("--races", type=int, default=600)
    parser.add_argument("--drop-column", action="append", default=[])
    parser.add_argument("dirs", nargs="*")
    opts = parser.parse_args()
    work = tempfile.mkdtemp(prefix="compare-outputs-")
    try:
        old, new = (Runner(b, os.path.join(work, side))
                    for b, side in ((opts.old, "old"), (opts.new, "new")))
        differing, expected, runs = [], [], 0

        def both(name, args):
            nonlocal runs
            runs += 1
            compare(name, old.run(args), new.run(args), differing, expected,
                    opts.drop_column)

        for journal in journals_under(opts.dirs or DEFAULT_DIRS):
            short = os.path.relpath(journal, ROOT)
            for mode in ("--report", "--csv", "--explain"):
                both(f"{mode} {short}", [mode, journal])

        sim = os.path.join(work, "sim")
        subprocess.run([opts.simulator, "--journals", sim, str(opts.races)], check=True,
                       capture_output=True)
        cards = sorted(os.path.join(sim, f) for f in os.listdir(sim) if f.endswith(".journal"))
        for card in cards[:5]:
            for mode in ("--report", "--csv", "--explain"):
                both(f"{mode} {os.path.basename(card)}", [mode, card])
        for pp in journals_under(["fuzz/seeds/past_performances"]):
            both(f"--pp {os.path.relpath(pp, ROOT)}", ["--no-library", "--pp", pp])
        lib = ["--library", "cards.sqlite"]
        both("--import", lib + ["--import"] + cards)
        both("--import-results", lib + ["--import-results", os.path.join(sim, "results.csv")])
        for extra in ([], ["--csv"], ["--model"], ["--sprints"], ["--routes"],
                      ["--since", "01/01/27"], ["--routes", "--csv"]):
            both("--stats " + " ".join(extra), lib + ["--stats"] + extra)
        for card in (cards[0], cards[-1]):
            short = os.path.basename(card)
            both(f"--odds {short}", lib + ["--odds", card])
            both(f"--odds --csv {short}", lib + ["--odds", card, "--csv"])
            both(f"--card {short}", lib + ["--card", card])
            both(f"--explain --library {short}", lib + ["--explain", card])
        both("--export", lib + ["--export"])
        both("--import again", lib + ["--import"] + cards[:3])
        both("--export after", lib + ["--export"])

        for line in expected:
            print("set aside: " + line)
        for line in differing:
            print(line)
        print(f"{runs} runs, {len(differing)} differ, {len(expected)} with a change set aside")
        return 1 if differing else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
