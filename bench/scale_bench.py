#!/usr/bin/env python3
"""The program over simulated card libraries of 3,000 to 1,000,000 races,
beside sqlite3, pandas and R's clogit on the same data.

  scale_bench.py ZELTRAN [--before BINARY] [--sizes 3000,30000,300000]
                 [--runs N] [--keep DIR] [--simulate PATH] [--peak-run PATH]

ZELTRAN_BENCH_MILLION=1 in the environment adds the library of 1,000,000
races to the default sizes. Each library is made once with
zeltran_simulate_library (10 horses a race, its default seed) and kept
under --keep (build/scale-bench), in a folder for the version of the
library file: the simulator beside ZELTRAN makes it, or the one beside
--before when that writes an earlier version, so that both builds read the
same races. Every build works on a copy of its own, which it may bring up
to date first (untimed).

For each library and build: the time from spawn to exit (to the title box
for a live run in an 80x25 pty) and the peak resident memory of the title
screen of a live run, --stats, --stats --model, --odds of a card of 10
races refitted from cold (the cache emptied), after a write (the card
imported again from another folder, its races replaced) and from the
cache, --explain of the card beside the library from cold, and --export.
Beside them the floors, measured in the same run: the title with a library
of 100 races, --explain without a library, sqlite3 -csv of every table,
sqlite3 reading every value without writing it (max() of every column),
pandas reading the export and computing the win % by PCR rank, R's clogit
fitting the conditional logit on the export. Every program is started by
peak_run (bench/peak_run.cpp), which reads its peak memory. Prints a table
for each library; fails only when something cannot run.
"""
import argparse
from contextlib import closing
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import terminal_bench  # noqa: E402  (its pty and screen model)

DEFAULT_SIZES = [3000, 30000, 300000]
MILLION = 1000000
# Starts timed for each figure: fewer where one start takes seconds.
RUNS = {3000: 5, 30000: 5, 300000: 3, MILLION: 1}
TITLE_FLOOR_RACES = 100
CARD_RACES = 10


class Fail(Exception):
    pass


# --------------------------------------------------------------------------
# Runs.

PEAK_RUN = None  # bench/peak_run.cpp, built beside the program


def run(argv, env=None, cwd=None, stdout=subprocess.DEVNULL):
    """Runs argv to its end through peak_run: (milliseconds, peak RSS in kB);
    Fail when it does not end with status 0."""
    with tempfile.TemporaryFile() as errors, tempfile.NamedTemporaryFile(prefix="zeltran-peak-") as figures:
        done = subprocess.run([PEAK_RUN, figures.name] + argv, env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                              stdout=stdout, stderr=errors)
        said = ""
        if done.returncode == 0:
            ms, kb, status = open(figures.name).read().split()
            if status == "0":
                return float(ms), int(kb)
            said = f"status {status}"
        errors.seek(0)
        raise Fail(f"{' '.join(argv)} ended with {said or f'peak_run {done.returncode}'}: "
                   f"{errors.read().decode(errors='replace').strip()[-600:]}")


def title_screen(zeltran, library, cwd):
    """A live run with the library on a fresh 80x25 pty: milliseconds from
    spawn to the title box drawn whole, and VmHWM then (kB). The run is
    ended with SIGTERM, which it ends on as on Ctrl-C, the library closed."""
    program = terminal_bench.Program([zeltran, "--library", library], cwd, os.environ["HOME"])
    try:
        program.wait_for(lambda: program.screen.contains(*terminal_bench.TITLE_BOX), 60, "title box")
        seconds = program.settled_output(-1)
        hwm = program.status("VmHWM")
    except terminal_bench.Fail as e:
        raise Fail(f"{zeltran}: {e}") from e
    finally:
        program.close()
    return seconds * 1000, hwm


def median_of(samples):
    return statistics.median(s[0] for s in samples), max(s[1] for s in samples)


# --------------------------------------------------------------------------
# The libraries.

def simulator_beside(binary):
    # ZELTRAN is BUILD/src/zeltran; the simulator is BUILD/tools/.
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(binary))), "tools",
                        "zeltran_simulate_library")


def file_version(simulate):
    """The version of the library file the simulator writes, from one race."""
    with tempfile.TemporaryDirectory(prefix="zeltran-scale-probe-") as folder:
        probe = os.path.join(folder, "probe.sqlite")
        run([simulate, probe, "1"])
        with closing(sqlite3.connect(f"file:{probe}?mode=ro&immutable=1", uri=True)) as db:
            return db.execute("PRAGMA user_version").fetchone()[0]


def kept_library(simulate, folder, races):
    """The library of `races` races, made now unless kept from before."""
    path = os.path.join(folder, f"{races}.sqlite")
    if not os.path.exists(path):
        print(f"making {path} ({races:,} races) ...", flush=True)
        partial = path + ".partial"
        for leftover in (partial, partial + "-wal", partial + "-shm"):
            if os.path.exists(leftover):
                os.remove(leftover)
        run([simulate, partial, str(races)])
        os.replace(partial, path)
    return path


def kept_card(simulate, folder):
    """The journal of the first card of the simulated races: the same races
    as the first of every library, so importing it replaces them."""
    cards = os.path.join(folder, "card")
    journal = os.path.join(cards, "card-0001.journal")
    again = os.path.join(cards, "again")
    if not os.path.exists(os.path.join(again, "card-0001.journal")):
        shutil.rmtree(cards, ignore_errors=True)
        run([simulate, "--journals", cards, str(CARD_RACES)])
        os.makedirs(again)
        shutil.copyfile(journal, os.path.join(again, "card-0001.journal"))
    return journal


def tables_of(library):
    """Each table of the library, with its columns."""
    with closing(sqlite3.connect(f"file:{library}?mode=ro&immutable=1", uri=True)) as db:
        names = [r[0] for r in db.execute(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")]
        return {name: [r[1] for r in db.execute(f'PRAGMA table_info("{name}")')] for name in names}


def copy_library(source, target):
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(target + suffix):
            os.remove(target + suffix)
    shutil.copyfile(source, target)


def python_with_pandas():
    for python in (sys.executable, "/usr/bin/python3"):
        if python and os.access(python, os.X_OK) and subprocess.run(
                [python, "-c", "import pandas"], stderr=subprocess.DEVNULL).returncode == 0:
            return python
    raise Fail("no python3 with pandas (apt-get install python3-pandas)")


# --------------------------------------------------------------------------
# The figures.

class Build:
    def __init__(self, label, zeltran, work):
        self.label, self.zeltran = label, os.path.abspath(zeltran)
        self.cache = os.path.join(work, f"{label}-cache")
        self.env = dict(os.environ, XDG_CACHE_HOME=self.cache)


def measure_build(build, pristine, small, journal, work, runs):
    """Every figure of the program for one build over its own copy of the library."""
    library = os.path.join(work, f"{build.label}.sqlite")
    hundred = os.path.join(work, f"{build.label}-{TITLE_FLOOR_RACES}.sqlite")
    copy_library(pristine, library)
    copy_library(small, hundred)
    z = build.zeltran
    lib = ["--library", library]

    def timed(argv, before=None):
        samples = []
        for _ in range(runs):
            if before:
                before()
            samples.append(run([z] + argv + lib, build.env, work))
        return median_of(samples)

    def empty_cache():
        shutil.rmtree(build.cache, ignore_errors=True)

    # The same races from another path: a card imported again whose races
    # are all as stored is no write; one whose journal moved is.
    moved = [journal, os.path.join(os.path.dirname(journal), "again", os.path.basename(journal))]

    def write():
        moved.reverse()
        run([z, "--import", moved[0]] + lib, build.env, work)

    # Untimed: a build brings its copy up to date here, and the file is read
    # into the page cache once, as for every figure after it.
    run([z, "--stats"] + lib, build.env, work)
    figures = {
        "stats": timed(["--stats"]),
        "model": timed(["--stats", "--model"]),
        "odds cold": timed(["--odds", journal], empty_cache),
    }
    run([z, "--odds", journal] + lib, build.env, work)
    figures["odds write"] = timed(["--odds", journal], write)
    run([z, "--odds", journal] + lib, build.env, work)
    figures["odds cached"] = timed(["--odds", journal])
    figures["explain"] = timed(["--explain", journal], empty_cache)
    figures["explain floor"] = median_of(
        [run([z, "--explain", journal, "--no-library"], build.env, work) for _ in range(runs)])
    figures["export"] = timed(["--export"])
    # The title last: a live run opens the library to write it. The starts
    # with the library of 100 races take turns with these.
    titles, floors = [], []
    for n in range(max(runs, 3) + 1):
        for samples, path in ((titles, library), (floors, hundred)):
            sample = title_screen(z, path, work)
            if n:
                samples.append(sample)
    figures["title"] = median_of(titles)
    figures["title floor"] = median_of(floors)
    for path in (library, hundred):
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(path + suffix):
                os.remove(path + suffix)
    return figures


def measure_floors(build, pristine, races, work, runs, pandas_python):
    """sqlite3 reading every value of the library; pandas and R's clogit on
    its export (made by `build`). On a copy: a read-only sqlite3 leaves
    the WAL's files beside a library."""
    library = os.path.join(work, "floors.sqlite")
    export = os.path.join(work, "export.csv")
    copy_library(pristine, library)
    try:
        tables = tables_of(library)
        dump = "".join(f'SELECT * FROM "{t}";' for t in tables)
        # Every value read and compared, none written out as text.
        scan = "".join("SELECT " + ", ".join(f'max("{c}")' for c in columns) + f' FROM "{t}";'
                       for t, columns in tables.items())
        floors = {
            "sqlite3": median_of([run(["sqlite3", "-readonly", "-csv", library, dump]) for _ in range(runs)]),
            "read": median_of([run(["sqlite3", "-readonly", library, scan]) for _ in range(runs)]),
        }
        with open(export, "wb") as out:
            run([build.zeltran, "--export", "--library", library], build.env, work, stdout=out)
        floors["export bytes"] = os.path.getsize(export)
        floors["pandas"] = median_of(
            [run([pandas_python, os.path.join(HERE, "scale_floor_pandas.py"), export]) for _ in range(runs)])
        # Minutes a start from 300,000 races up.
        floors["clogit"] = median_of([run(["Rscript", os.path.join(HERE, "scale_floor_clogit.R"), export])
                                      for _ in range(1 if races >= 300000 else min(runs, 3))])
    finally:
        for path in (library, library + "-wal", library + "-shm", export):
            if os.path.exists(path):
                os.remove(path)
    return floors


# --------------------------------------------------------------------------
# The table.

# Each figure of the program, and the floors it stands beside: a floor of
# the same build ("own") or one of the run's.
ROWS = [
    ("title screen of a live run (to the title box)", "title", [("title floor", "100 races")]),
    ("--stats", "stats", [("sqlite3", "sqlite3"), ("read", "read"), ("pandas", "pandas")]),
    ("--stats --model", "model", [("sqlite3", "sqlite3"), ("read", "read"), ("clogit", "clogit")]),
    ("--odds of a card, refitted from cold", "odds cold", [("sqlite3", "sqlite3"), ("clogit", "clogit")]),
    ("--odds of a card after a write", "odds write", [("sqlite3", "sqlite3"), ("clogit", "clogit")]),
    ("--odds of a card, the fit cached", "odds cached", []),
    ("--explain of a card beside the library, from cold", "explain", [("explain floor", "no library")]),
    ("--export", "export", [("sqlite3", "sqlite3")]),
]
OWN_FLOORS = [("title floor", "title screen with a library of 100 races"),
              ("explain floor", "--explain of the card with --no-library")]
RUN_FLOORS = [("sqlite3", "sqlite3 -csv of every table to /dev/null"),
              ("read", "sqlite3: max() of every column of every table"),
              ("pandas", "pandas: the export read, win % by PCR rank"),
              ("clogit", "R clogit on the export: read, features, fit")]


def ms_text(ms):
    if ms >= 10000:
        return f"{ms / 1000:.1f} s"
    if ms >= 1000:
        return f"{ms / 1000:.2f} s"
    return f"{ms:.0f} ms" if ms >= 100 else f"{ms:.1f} ms"


def kb_text(kb):
    mb = kb * 1024 / 1e6
    if mb >= 1000:
        return f"{mb / 1000:.2f} GB"
    return f"{mb:.0f} MB" if mb >= 100 else f"{mb:.1f} MB"


def ratios(figures, floors, figure, against):
    cells = []
    for key, name in against:
        floor = figures.get(key) or floors.get(key)
        cells.append(f"{figures[figure][0] / floor[0]:.2f}x {name}")
    return ", ".join(cells)


def print_table(races, horses, library_bytes, floors, results, runs):
    """results: (label, figures) for each build, the one measured last last."""
    print()
    print(f"{races:,} races, {horses:,} horses: the library {library_bytes / 1e6:,.0f} MB, its export "
          f"{floors['export bytes'] / 1e6:,.0f} MB; median of {runs} start{'s' if runs > 1 else ''}, "
          f"peak resident memory")
    header = ["figure"]
    for label, _ in results:
        header += [f"{label} time", f"{label} memory"]
    if len(results) > 1:
        header += ["time ratio"]
    header += [f"{label} beside the floors" for label, _ in results]
    table = [header]
    for name, key, against in ROWS:
        row = [name]
        for _, figures in results:
            row += [ms_text(figures[key][0]), kb_text(figures[key][1])]
        if len(results) > 1:
            row += [f"{results[-1][1][key][0] / results[0][1][key][0]:.2f}"]
        row += [ratios(figures, floors, key, against) for _, figures in results]
        table.append(row)
    table.append([""] * len(header))
    for key, name in OWN_FLOORS:
        row = ["floor: " + name]
        for _, figures in results:
            row += [ms_text(figures[key][0]), kb_text(figures[key][1])]
        table.append(row + [""] * (len(header) - len(row)))
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for n, row in enumerate(table):
        print(" | ".join(cell.ljust(widths[i]) if i == 0 or i >= len(header) - len(results) else cell.rjust(widths[i])
                         for i, cell in enumerate(row)).rstrip(" |"))
        if n == 0:
            print("-+-".join("-" * w for w in widths))
    print("floors of the run, for every build:")
    width = max(len(name) for _, name in RUN_FLOORS) + 2
    for key, name in RUN_FLOORS:
        print(f"  {key:<8} {name + ':':<{width}} {ms_text(floors[key][0]):>9} {kb_text(floors[key][1]):>9}")
    sys.stdout.flush()


def counts(library):
    with closing(sqlite3.connect(f"file:{library}?mode=ro&immutable=1", uri=True)) as db:
        return (db.execute("SELECT count(*) FROM races").fetchone()[0],
                db.execute("SELECT count(*) FROM horses").fetchone()[0])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("zeltran", help="the built program")
    ap.add_argument("--before", help="an earlier build of the program, measured beside it")
    ap.add_argument("--sizes", help="races of each library, parted by commas (3000,30000,300000)")
    ap.add_argument("--runs", type=int, help="starts timed for each figure (5, 5, 3 and 1 by size)")
    ap.add_argument("--keep", default=os.path.join(os.path.dirname(HERE), "build", "scale-bench"),
                    help="where the libraries are kept between runs")
    ap.add_argument("--simulate", help="zeltran_simulate_library (the one beside ZELTRAN or --before)")
    ap.add_argument("--peak-run", help="bench/peak_run (the one beside ZELTRAN's build)")
    args = ap.parse_args()
    global PEAK_RUN
    PEAK_RUN = os.path.abspath(args.peak_run or os.path.join(
        os.path.dirname(os.path.dirname(os.path.abspath(args.zeltran))), "bench", "peak_run"))

    if args.sizes:
        sizes = [int(s) for s in args.sizes.split(",")]
    else:
        sizes = DEFAULT_SIZES + ([MILLION] if os.environ.get("ZELTRAN_BENCH_MILLION", "") not in ("", "0") else [])
    builds = [("before", args.before)] if args.before else []
    builds.append(("after" if args.before else "zeltran", args.zeltran))
    simulators = [args.simulate] if args.simulate else [simulator_beside(args.zeltran)] + (
        [simulator_beside(args.before)] if args.before else [])
    for _, binary in builds + [("simulator", simulator) for simulator in simulators] + [("peak_run", PEAK_RUN)]:
        if not os.access(binary, os.X_OK):
            sys.exit(f"scale_bench: {binary} is not an executable")
    for tool in ("sqlite3", "Rscript"):
        if not shutil.which(tool):
            sys.exit(f"scale_bench: no {tool} (make bench installs it)")

    keep = os.path.abspath(args.keep)
    home = tempfile.mkdtemp(prefix="zeltran-scale-home-")
    # No run of the bench touches the user's own library, cache or journals.
    os.environ.update(HOME=home, XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
                      XDG_STATE_HOME=os.path.join(home, "state"), XDG_CONFIG_HOME=os.path.join(home, "config"))
    try:
        pandas_python = python_with_pandas()
        run(["Rscript", "-e", "library(survival)"])  # r-cran-survival
        # The file of the earlier version, which the later build brings up
        # to date; of the same, the newer simulator.
        version, simulate = min((file_version(simulator), n, simulator) for n, simulator in enumerate(simulators))[::2]
        folder = os.path.join(keep, f"v{version}")
        os.makedirs(folder, exist_ok=True)
        journal = kept_card(simulate, folder)
        small = kept_library(simulate, folder, TITLE_FLOOR_RACES)
        for label, binary in builds:
            print(f"{label}: {os.path.abspath(binary)}")
        print(f"libraries: {folder} (kept; one missing is made by {simulate})", flush=True)
        for races in sizes:
            pristine = kept_library(simulate, folder, races)
            if counts(pristine)[0] != races:
                raise Fail(f"{pristine} holds {counts(pristine)[0]:,} races, not {races:,}: remove it, "
                           "and make it with a simulator that gives each card a track and day of its own")
            runs = args.runs or RUNS.get(races, 3)
            work = tempfile.mkdtemp(prefix="work-", dir=keep)
            try:
                results = []
                for label, binary in builds:
                    print(f"{races:,} races: {label} ...", flush=True)
                    build = Build(label, binary, work)
                    results.append((label, measure_build(build, pristine, small, journal, work, runs)))
                print(f"{races:,} races: the floors ...", flush=True)
                floors = measure_floors(Build(builds[-1][0], builds[-1][1], work), pristine, races, work, runs,
                                        pandas_python)
                print_table(*counts(pristine), os.path.getsize(pristine), floors, results, runs)
            finally:
                shutil.rmtree(work, ignore_errors=True)
    except Fail as e:
        sys.exit(f"scale_bench: {e}")
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
