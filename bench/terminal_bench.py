#!/usr/bin/env python3
"""Whole-program figures of zeltran in an 80x25 pseudo-terminal, each beside
the same figure for `dialog --inputbox`, measured in the same run.

    terminal_bench.py ZELTRAN [--dialog PATH] [--runs N] [--keys N] [--idle S] [--library FILE]

Figures: time to the first complete frame, key echo latency and bytes per
echoed key at a question, CPU time and context switches while idle at a
question, bytes written for a whole race of 10 horses, peak resident memory.

The programs are black boxes: the harness reads what they write through the
master side of the pty into a small screen model (cursor moves, erases,
scroll regions, SGR skipped, UTF-8) and watches /proc/<pid> for where the
program blocks. It prints a table and exits non-zero only when a program
could not be run or did not answer as expected; slow figures never fail.
Standard library only.
"""

import argparse
import codecs
import fcntl
import os
import select
import shutil
import signal
import statistics
import struct
import sys
import tempfile
import termios
import time

ROWS, COLS = 25, 80
TERM = "xterm-256color"

TITLE_BOX = ("Z E L T R A N", "System", "╚" + "═" * 35 + "╝")
TITLE_KEY = "Press any key when you are ready to continue..."
TRACK_QUESTION = "Track where race is being run? "
FAREWELL = "Thanks for using the ZELTRAN Thoroughbred Handicapper."
DIALOG_TEXTS = ("Track where race is being run", "<  OK  >", "<Cancel>")


class Fail(Exception):
    """The program did not behave as the measurement needs."""


# How long a program is waited for before it counts as not answering: on a
# heavily loaded machine a start or a single key can take seconds, and a
# slow figure is still a figure.
PATIENCE = 120.0


# --------------------------------------------------------------------------
# Screen model: enough of xterm for what ncurses sends.

DEC_GRAPHICS = dict(zip("jklmnqtuvwx`a", "┘┐┌└┼─├┤┴┬│◆▒"))


class Screen:
    def __init__(self, rows=ROWS, cols=COLS):
        self.rows, self.cols = rows, cols
        self.decoder = codecs.getincrementaldecoder("utf-8")("replace")
        self.main = self._blank_grid()
        self.alt = self._blank_grid()
        self.grid = self.main
        self.row = self.col = 0
        self.wrap_pending = False
        self.top, self.bottom = 0, rows - 1
        self.saved = (0, 0)
        self.g0_graphics = False
        self.last_char = " "
        self.state = "ground"
        self.params = ""

    def _blank_grid(self):
        return [[" "] * self.cols for _ in range(self.rows)]

    # Reading the model.
    def row_text(self, r):
        return "".join(self.grid[r])

    def text(self):
        return "\n".join(self.row_text(r) for r in range(self.rows))

    def contains(self, *texts):
        screen = self.text()
        return all(t in screen for t in texts)

    def cursor(self):
        """Where the next character lands, a pending wrap included."""
        if self.wrap_pending:
            return min(self.row + 1, self.rows - 1), 0
        return self.row, self.col

    def before_cursor(self):
        return self.row_text(self.row)[: self.col + (1 if self.wrap_pending else 0)]

    def cell(self, r, c):
        return self.grid[r][c]

    # Feeding bytes.
    def feed(self, data):
        for ch in self.decoder.decode(data):
            self._char(ch)

    def _char(self, ch):
        st = self.state
        if st == "ground":
            if ch == "\x1b":
                self.state = "esc"
            elif ch >= " " and ch != "\x7f":
                self._put(ch)
            else:
                self._control(ch)
        elif st == "esc":
            self._escape(ch)
        elif st == "csi":
            if "\x40" <= ch <= "\x7e":
                self.state = "ground"
                self._csi(self.params, ch)
            elif ch in "\x18\x1a":
                self.state = "ground"
            else:
                self.params += ch
        elif st == "osc":
            if ch == "\x07":
                self.state = "ground"
            elif ch == "\x1b":
                self.state = "osc_esc"
        elif st == "osc_esc":
            self.state = "ground" if ch == "\\" else "osc"
        elif st == "charset":
            self.g0_graphics = ch == "0"
            self.state = "ground"
        elif st == "charset_other":
            self.state = "ground"

    def _control(self, ch):
        if ch == "\r":
            self._move(self.row, 0)
        elif ch in "\n\x0b\x0c":
            self.wrap_pending = False
            self._index()
        elif ch == "\b":
            self._move(self.row, max(self.col - 1, 0))
        elif ch == "\t":
            self._move(self.row, min((self.col // 8 + 1) * 8, self.cols - 1))

    def _escape(self, ch):
        self.state = "ground"
        if ch == "[":
            self.state, self.params = "csi", ""
        elif ch == "]":
            self.state = "osc"
        elif ch == "(":
            self.state = "charset"
        elif ch in ")*+-./":
            self.state = "charset_other"
        elif ch == "7":
            self.saved = (self.row, self.col)
        elif ch == "8":
            self._move(*self.saved)
        elif ch == "D":
            self._index()
        elif ch == "E":
            self._move(self.row, 0)
            self._index()
        elif ch == "M":
            self._reverse_index()
        elif ch == "c":
            self.__init__(self.rows, self.cols)

    def _put(self, ch):
        if self.g0_graphics:
            ch = DEC_GRAPHICS.get(ch, ch)
        if self.wrap_pending:
            self.wrap_pending = False
            self.col = 0
            self._index()
        self.grid[self.row][self.col] = ch
        self.last_char = ch
        if self.col == self.cols - 1:
            self.wrap_pending = True
        else:
            self.col += 1

    def _move(self, r, c):
        self.row = max(0, min(r, self.rows - 1))
        self.col = max(0, min(c, self.cols - 1))
        self.wrap_pending = False

    def _index(self):
        if self.row == self.bottom:
            self._scroll_up(self.top, self.bottom, 1)
        elif self.row < self.rows - 1:
            self.row += 1

    def _reverse_index(self):
        if self.row == self.top:
            self._scroll_down(self.top, self.bottom, 1)
        elif self.row > 0:
            self.row -= 1

    def _scroll_up(self, top, bottom, n):
        for _ in range(min(n, bottom - top + 1)):
            del self.grid[top]
            self.grid.insert(bottom, [" "] * self.cols)

    def _scroll_down(self, top, bottom, n):
        for _ in range(min(n, bottom - top + 1)):
            del self.grid[bottom]
            self.grid.insert(top, [" "] * self.cols)

    def _erase(self, r, c0, c1):
        line = self.grid[r]
        for c in range(max(c0, 0), min(c1, self.cols)):
            line[c] = " "

    def _csi(self, params, final):
        private = params[:1] in ("?", ">", "=", "<")
        body = params[1:] if private else params
        try:
            args = [int(p) if p else 0 for p in body.split(";")] if body else []
        except ValueError:
            return
        n = args[0] if args and args[0] > 0 else 1
        r, c = self.row, self.col
        if private:
            if final in "hl" and 1049 in args:
                self.grid = self.alt if final == "h" else self.main
                if final == "h":
                    self.saved = (r, c)
                    self.alt[:] = self._blank_grid()
                else:
                    self._move(*self.saved)
                self.top, self.bottom = 0, self.rows - 1
            return
        if final == "A":
            self._move(max(r - n, self.top if r >= self.top else 0), c)
        elif final == "B":
            self._move(min(r + n, self.bottom if r <= self.bottom else self.rows - 1), c)
        elif final in "Ca":
            self._move(r, c + n)
        elif final == "D":
            self._move(r, c - n)
        elif final == "E":
            self._move(r + n, 0)
        elif final == "F":
            self._move(r - n, 0)
        elif final in "G`":
            self._move(r, n - 1)
        elif final in "Hf":
            row = args[0] if args and args[0] > 0 else 1
            col = args[1] if len(args) > 1 and args[1] > 0 else 1
            self._move(row - 1, col - 1)
        elif final == "d":
            self._move(n - 1, c)
        elif final == "e":
            self._move(r + n, c)
        elif final == "J":
            mode = args[0] if args else 0
            if mode == 0:
                self._erase(r, c, self.cols)
                for rr in range(r + 1, self.rows):
                    self._erase(rr, 0, self.cols)
            elif mode == 1:
                for rr in range(r):
                    self._erase(rr, 0, self.cols)
                self._erase(r, 0, c + 1)
            else:
                for rr in range(self.rows):
                    self._erase(rr, 0, self.cols)
        elif final == "K":
            mode = args[0] if args else 0
            if mode == 0:
                self._erase(r, c, self.cols)
            elif mode == 1:
                self._erase(r, 0, c + 1)
            else:
                self._erase(r, 0, self.cols)
        elif final == "X":
            self._erase(r, c, c + n)
        elif final == "@":
            line = self.grid[r]
            line[c:] = ([" "] * n + line[c:])[: self.cols - c]
        elif final == "P":
            line = self.grid[r]
            line[c:] = (line[c + n:] + [" "] * n)[: self.cols - c]
        elif final == "L" and self.top <= r <= self.bottom:
            self._scroll_down(r, self.bottom, n)
        elif final == "M" and self.top <= r <= self.bottom:
            self._scroll_up(r, self.bottom, n)
        elif final == "S":
            self._scroll_up(self.top, self.bottom, n)
        elif final == "T":
            self._scroll_down(self.top, self.bottom, n)
        elif final == "r":
            top = args[0] if args and args[0] > 0 else 1
            bottom = args[1] if len(args) > 1 and args[1] > 0 else self.rows
            if top < bottom <= self.rows:
                self.top, self.bottom = top - 1, bottom - 1
                self._move(0, 0)
        elif final == "b":
            for _ in range(n):
                self._put(self.last_char)
        elif final == "s":
            self.saved = (r, c)
        elif final == "u":
            self._move(*self.saved)
        # m (colours), h/l (modes), t (window), n, c: nothing to model.


# --------------------------------------------------------------------------
# A program on a pseudo-terminal.

SYS_READ, SYS_POLL, SYS_SELECT, SYS_PSELECT6, SYS_PPOLL = 0, 7, 23, 270, 271


class Program:
    """One run of a program on a fresh 80x25 pty, from spawn to exit."""

    def __init__(self, argv, cwd, home):
        self.screen = Screen()
        self.bytes_read = 0
        self.exit_status = None
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLS, 0, 0))
        tty = os.ttyname(slave)
        env = {k: v for k, v in os.environ.items()
               if k not in ("LINES", "COLUMNS", "LC_ALL", "LC_CTYPE", "DIALOGRC") and not k.startswith("NCURSES")}
        env = {k: v for k, v in env.items() if not k.startswith("XDG_")}
        # Folders of the run's own: the user's journals, settings and card
        # library are neither read nor written.
        env.update(TERM=TERM, LANG="C.UTF-8", HOME=home)
        # Opened after setsid, the slave becomes the controlling terminal.
        actions = [(os.POSIX_SPAWN_OPEN, 0, tty, os.O_RDWR, 0),
                   (os.POSIX_SPAWN_DUP2, 0, 1), (os.POSIX_SPAWN_DUP2, 0, 2)]
        here = os.getcwd()
        os.chdir(cwd)
        try:
            self.started = time.perf_counter()
            self.pid = os.posix_spawn(argv[0], argv, env, file_actions=actions, setsid=True)
        finally:
            os.chdir(here)
        os.close(slave)
        self.fd = master
        self.last_read = self.started

    # Output.
    def _read_once(self, timeout):
        """Reads what is there within timeout seconds; False at end of output."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return True
        try:
            data = os.read(self.fd, 1 << 16)
        except OSError:
            data = b""
        if not data:
            return False
        self.last_read = time.perf_counter()
        self.bytes_read += len(data)
        self.screen.feed(data)
        return True

    def drain(self):
        while select.select([self.fd], [], [], 0)[0]:
            if not self._read_once(0):
                return

    def wait_for(self, predicate, timeout, what):
        """Reads until predicate() holds; returns the time of the read that made it so."""
        deadline = time.perf_counter() + timeout
        while not predicate():
            left = deadline - time.perf_counter()
            if left <= 0 or (not self._read_once(min(left, 0.05)) and not predicate()):
                raise Fail(f"{what}: not seen within {timeout} s; screen:\n{self.screen.text()}")
        return self.last_read

    def write(self, keys):
        os.write(self.fd, keys.encode())

    # The process, seen through /proc.
    def _proc(self, name):
        with open(f"/proc/{self.pid}/{name}") as f:
            return f.read()

    def status(self, field):
        for line in self._proc("status").splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
        raise Fail(f"no {field} in /proc/{self.pid}/status")

    def voluntary_switches(self):
        return self.status("voluntary_ctxt_switches")

    def cpu_sample(self):
        """CPU ticks (utime + stime), CPU ns, voluntary and involuntary switches."""
        fields = self._proc("stat").rsplit(")", 1)[1].split()
        ticks = int(fields[11]) + int(fields[12])
        ns = int(self._proc("schedstat").split()[0])
        return ticks, ns, self.status("voluntary_ctxt_switches"), self.status("nonvoluntary_ctxt_switches")

    def wait_state(self):
        """'unbounded' or 'timed' when blocked waiting for input, else None."""
        try:
            state = self._proc("stat").rsplit(")", 1)[1].split()[0]
            if state in "ZX":
                raise Fail(f"the program ended; screen:\n{self.screen.text()}")
            if state not in "SD":
                return None
            call = self._proc("syscall").split()
        except (OSError, IndexError):
            return None
        if not call or not call[0].isdigit():
            return None
        nr, args = int(call[0]), [int(a, 16) for a in call[1:7]]
        if nr == SYS_READ and args[0] == 0:
            return "unbounded"
        if nr == SYS_POLL:
            return "unbounded" if args[2] & 0xFFFFFFFF == 0xFFFFFFFF else "timed"
        if nr in (SYS_PPOLL, SYS_PSELECT6, SYS_SELECT):
            timeout = args[2] if nr == SYS_PPOLL else args[4]
            return "unbounded" if timeout == 0 else "timed"
        return None

    def settle(self, since, timeout=PATIENCE):
        """Waits until the program, having blocked again after `since` (a count
        of voluntary context switches taken before the last key), waits for
        input; reads all it wrote and returns the kind of wait."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            self.drain()
            try:
                switched = self.voluntary_switches() > since
            except (OSError, Fail):
                raise Fail(f"the program ended; screen:\n{self.screen.text()}")
            state = self.wait_state() if switched else None
            if state:
                self.drain()
                return state
            self._read_once(0.0005)
        raise Fail(f"the program did not settle within {timeout} s; screen:\n{self.screen.text()}")

    def wait_for_question(self, state, what):
        """From `state`, the wait a key left the program in, waits until it
        waits for a key with no time limit again. Under load a key can be
        seen taken in a timed wait (the harness late to look, the program
        late to block), so this waits rather than fails."""
        deadline = time.perf_counter() + PATIENCE
        while state != "unbounded":
            if time.perf_counter() > deadline:
                raise Fail(f"{what}: still in a timed wait after {PATIENCE:g} s; screen:\n{self.screen.text()}")
            state = self.settle(self.voluntary_switches())

    def settled_output(self, since):
        """Seconds from the start to the last byte written before the program
        waited again: when its frame was complete."""
        self.settle(since)
        return self.last_read - self.started

    def press(self, key, timeout=PATIENCE):
        """Types one key as a person would and waits until the program has
        dealt with it; returns the kind of wait it is in then."""
        since = self.voluntary_switches()
        self.write(key)
        return self.settle(since, timeout)

    def finish(self, timeout=PATIENCE):
        """Reads to the end of output and reaps the program; its wait status."""
        deadline = time.perf_counter() + timeout
        while self.exit_status is None and time.perf_counter() < deadline:
            alive = self._read_once(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                self.exit_status = status
                self.drain()
            elif not alive:
                time.sleep(0.005)
        if self.exit_status is None:
            raise Fail(f"the program did not end; screen:\n{self.screen.text()}")
        return self.exit_status

    def close(self):
        """Ends the program if it still runs (SIGTERM, then SIGKILL) and lets the pty go."""
        if self.exit_status is None:
            os.kill(self.pid, signal.SIGTERM)
            deadline = time.perf_counter() + 3
            while self.exit_status is None and time.perf_counter() < deadline:
                pid, status = os.waitpid(self.pid, os.WNOHANG)
                if pid:
                    self.exit_status = status
                else:
                    self.drain()
                    time.sleep(0.005)
            if self.exit_status is None:
                os.kill(self.pid, signal.SIGKILL)
                _, self.exit_status = os.waitpid(self.pid, 0)
        if self.fd is not None:
            os.close(self.fd)
            self.fd = None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


# --------------------------------------------------------------------------
# The two programs, brought to a question.

class Subject:
    def __init__(self, name, argv):
        self.name, self.argv = name, argv
        self.workdir = tempfile.mkdtemp(prefix=f"zeltran-bench-{name}-")
        self.home = os.path.join(self.workdir, "home")
        os.mkdir(self.home)

    def start(self):
        return Program(self.argv, self.workdir, self.home)


class Zeltran(Subject):
    title_ms = None  # from start to the title's key line, at the last start

    def first_frame(self, p):
        p.wait_for(lambda: p.screen.contains(*TITLE_BOX), PATIENCE, "title box")
        return p.settled_output(-1)

    def to_question(self, p):
        self.title_ms = (p.wait_for(lambda: p.screen.contains(TITLE_KEY), PATIENCE, "title key line") - p.started) * 1000
        # Keys typed during the title's pauses are thrown away: wait for its
        # wait for a key.
        p.wait_for_question(p.settle(-1), "zeltran: the title's key")
        p.wait_for_question(p.press(" "), "zeltran: the track question")
        if not p.screen.before_cursor().endswith(TRACK_QUESTION):
            raise Fail(f"zeltran: no track question; screen:\n{p.screen.text()}")


class Dialog(Subject):
    def first_frame(self, p):
        p.wait_for(lambda: p.screen.contains(*DIALOG_TEXTS), PATIENCE, "dialog input box")
        return p.settled_output(-1)

    def to_question(self, p):
        p.wait_for(lambda: p.screen.contains(*DIALOG_TEXTS), PATIENCE, "dialog input box")
        p.wait_for_question(p.settle(-1), "dialog: a key")


class RawCat(Subject):
    """`cat` on a raw terminal: an echo with no program work, the floor of
    what the echo latency can be on this machine."""

    def __init__(self):
        super().__init__("cat", ["/bin/sh", "-c", "stty raw -echo && exec cat"])

    def to_question(self, p):
        p.wait_for(lambda: p._proc("comm").strip() == "cat", PATIENCE, "cat on a raw terminal")
        p.wait_for_question(p.settle(-1), "cat: a key")


def start_at_question(subject):
    p = subject.start()
    try:
        subject.to_question(p)
    except BaseException:
        p.close()
        raise
    return p


# --------------------------------------------------------------------------
# The figures.

def measure_first_frames(subjects, runs):
    """Median ms from spawn to the first complete frame, and median ms of
    CPU the program took for it (which a loaded machine changes little),
    for each subject; the starts take turns, after one start each that is
    not counted."""
    times = {s.name: [] for s in subjects}
    cpu = {s.name: [] for s in subjects}
    for n in range(runs + 1):
        for s in subjects:
            with s.start() as p:
                t = s.first_frame(p)
                ns = p.cpu_sample()[1]
            if n:
                times[s.name].append(t * 1000)
                cpu[s.name].append(ns / 1e6)
    return ({name: statistics.median(v) for name, v in times.items()},
            {name: statistics.median(v) for name, v in cpu.items()})


def echo_one(p, letter):
    """Types one letter at the question: microseconds until its echo is on the screen,
    and the bytes the program wrote for it."""
    # Counted, not looked for at the cursor: an answer may run on into the
    # next row.
    shown = p.screen.text().count(letter)
    before = p.bytes_read
    since = p.voluntary_switches()
    sent = time.perf_counter()
    p.write(letter)
    echoed = p.wait_for(lambda: p.screen.text().count(letter) > shown, PATIENCE, f"echo of {letter!r}")
    p.settle(since)
    return (echoed - sent) * 1e6, p.bytes_read - before


def question_runs(subjects, keys, idle_seconds):
    """Echo, idle and memory at the first question, all programs at once:
    their keys take turns and they idle side by side, so a busy machine
    weighs on each alike."""
    runs = {}
    try:
        for s in subjects:
            runs[s.name] = start_at_question(s)
        latencies = {name: [] for name in runs}
        sizes = {name: [] for name in runs}
        cpu_before = {name: p.cpu_sample()[1] for name, p in runs.items()}
        for i in range(keys):
            for name, p in runs.items():
                latency, size = echo_one(p, "abcdefghijklmnopqrstuvwxyz"[i % 26])
                latencies[name].append(latency)
                sizes[name].append(size)
        cpu_us = {name: (p.cpu_sample()[1] - cpu_before[name]) / keys / 1000 for name, p in runs.items()}

        idle_before = {name: (p.cpu_sample(), p.bytes_read) for name, p in runs.items()}
        end = time.perf_counter() + idle_seconds
        while time.perf_counter() < end:
            select.select([p.fd for p in runs.values()], [], [], min(0.1, max(end - time.perf_counter(), 0)))
            for p in runs.values():
                p.drain()
        figures = {}
        for name, p in runs.items():
            (t0, ns0, v0, n0), bytes0 = idle_before[name]
            t1, ns1, v1, n1 = p.cpu_sample()
            figures[name] = {
                "latency": statistics.median(latencies[name]),
                "per_key": statistics.median(sizes[name]),
                "most_per_key": max(sizes[name]),
                "cpu_us": cpu_us[name],
                "idle": {"ticks": t1 - t0, "cpu_ms": (ns1 - ns0) / 1e6, "voluntary": v1 - v0,
                         "involuntary": n1 - n0, "bytes": p.bytes_read - bytes0},
                "hwm_kb": p.status("VmHWM"),
            }
        return figures
    finally:
        for p in runs.values():
            p.close()


# A race of ten horses as a person types it: each answer after its prompt
# (the text left of the cursor ends with the prompt and "? ").
def horse_from_other_race(name):
    """Sprint worked example: 14 days off, another past race for the Ability Time."""
    return [
        ("Name of Horse", name),
        ("How many races from his past performances are you using", "5"),
        ("How many total horses were there in the fields of those races", "45"),
        (" in those races", "20"), (" in those races", "18"),
        ("in those races", "3"), ("in those races", "1"),
        ("Is all of this information correct (y/n)", "y"),
        ("'s last race (mm/dd/yy)", "06/01/94"),
        ("'s most recent race", "3"),
        ("Time at first call  (minsec.fifths)", "46"),
        ("Time at second call (minsec.fifths)", "58.2"),
        ("Time at end of race (minsec.fifths)", "105"),
        ("Position at first call        ", "2"), ("Lengths behind at first call  ", "1"),
        ("Position at second call       ", "2"), ("Lengths behind at second call ", "1"),
        ("Position at stretch call      ", "3"), ("Lengths behind at stretch call", "2"),
        ("Position at finish            ", "3"), ("Lengths behind at finish      ", "2"),
        ("What was the Track Variant for the race in question", "22"),
        ("Is all of this information correct (y/n)", "y"),
        ("Ability Time (y/n)", "y"),
        ("Length of past race from which Ability Time is being computed", "3"),
        ("Time after 4 furlongs (in minsec.fifths)", "46.1"),
        ("Position after 4 furlongs", "2"),
        ("Lengths behind after 4 furlongs", "1.25"),
        ("Time at end of race (in minsec.fifths)", "104.3"),
        ("Position at end of race", "1"),
        ("Lengths behind at end of race", "3"),
        ("What was the Track Variant for the race in question", "22"),
        ("Is all of this information correct (y/n)", "y"),
    ]


def horse_from_recent_race(name):
    """A route's most recent race for a sprint, 5 days off, kept for the Ability Time."""
    return [
        ("Name of Horse", name),
        ("How many races from his past performances are you using", "6"),
        ("How many total horses were there in the fields of those races", "60"),
        (" in those races", "18"), (" in those races", "15"),
        ("in those races", "0"), ("in those races", "0"),
        ("Is all of this information correct (y/n)", "y"),
        ("'s last race (mm/dd/yy)", "06/10/94"),
        ("'s most recent race", "11"),
        ("Time at first call  (minsec.fifths)", "46.4"),
        ("Time at second call (minsec.fifths)", "111.3"),
        ("Time at end of race (minsec.fifths)", "150"),
        ("Position at first call        ", "3"), ("Lengths behind at first call  ", "2"),
        ("Position at second call       ", "2"), ("Lengths behind at second call ", "1"),
        ("Position at stretch call      ", "1"), ("Lengths behind at stretch call", "1"),
        ("Position at finish            ", "1"), ("Lengths behind at finish      ", "2"),
        ("What was the Track Variant for the race in question", "18"),
        ("Is all of this information correct (y/n)", "y"),
        ("Ability Time (y/n)", "n"),
    ]


HORSE_NAMES = ["Lantern", "Router", "Blue Comet", "Iron Duke", "Sea Hawk",
               "Gold Leaf", "Night Owl", "Red Fox", "Tin Cup", "Last Call"]


def race_script(horses):
    script = [("Track where race is being run", "belmont"),
              ("Date of race being handicapped (mm/dd/yy)", "06/15/94"),
              ("Race number being handicapped", "3"),
              ("Length of the race being Handicapped", "3")]
    for i in range(horses):
        make = horse_from_other_race if i % 2 == 0 else horse_from_recent_race
        script += make(HORSE_NAMES[i % len(HORSE_NAMES)])
        if i + 1 < horses:
            script.append(("Do you want to rate another horse in this race (y/n)", "y"))
    script += [("Do you want to rate another horse in this race (y/n)", "n"),
               ("Do you want to print a hard copy of these results (y/n)", "n"),
               ("Do you want to save a file with these results (y/n)", "n"),
               ("Do you want to handicap another race on this card (y/n)", "n")]
    return script


def run_race(subject, horses):
    """Types a whole race; bytes read from start to the end of output, the
    peak resident memory seen, and the time the race took."""
    hwm = 0
    script = race_script(horses)
    with subject.start() as p:
        subject.to_question(p)
        state = "unbounded"
        for number, (prompt, answer) in enumerate(script, 1):
            last = number == len(script)
            keys = answer + "\r"
            # The last Enter ends the program: it is typed after its prompt.
            ahead = len(keys) - 1 if last else len(keys)
            typed = 0
            # During a pause, type ahead the next key: it ends the pause and
            # waits in the queue. Keys are read in order, so a whole answer
            # may go in this way; the next prompt then shows we are in step.
            while state == "timed" and typed < ahead:
                state = p.press(keys[typed])
                typed += 1
            if typed == len(keys):
                continue
            while state == "timed":
                state = p.settle(p.voluntary_switches())
            expected = prompt + "? " + answer[:typed]
            if not p.screen.before_cursor().endswith(expected):
                raise Fail(f"answer {number}: expected the prompt {expected!r}; screen:\n{p.screen.text()}")
            hwm = max(hwm, p.status("VmHWM"))
            for key in keys[typed:-1]:
                p.wait_for_question(p.press(key), f"answer {number}: typing {answer!r}")
            if last:
                p.write("\r")
            else:
                state = p.press("\r")
        status = p.finish()
    if not p.screen.contains(FAREWELL):
        raise Fail(f"zeltran: no farewell at the end; screen:\n{p.screen.text()}")
    return {"bytes": p.bytes_read, "hwm_kb": hwm, "seconds": p.last_read - p.started,
            "exit": os.waitstatus_to_exitcode(status)}


def dialog_session_bytes(subject, answer):
    """Bytes dialog writes for its whole input box: start, typing, Enter, end."""
    with start_at_question(subject) as p:
        for key in answer:
            p.press(key)
        hwm = p.status("VmHWM")
        p.write("\r")
        p.finish()
    return {"bytes": p.bytes_read, "hwm_kb": hwm}


# --------------------------------------------------------------------------
# Report.

def ratio(a, b):
    if a is None or b is None or not isinstance(a, (int, float)) or not isinstance(b, (int, float)):
        return "-"
    if b == 0:
        return "1.00" if a == 0 else "inf"
    return f"{a / b:.2f}"


def fmt(v, unit=""):
    if v is None:
        return "-"
    if isinstance(v, float):
        return f"{v:.2f}{unit}"
    return f"{v}{unit}"


def print_table(rows, targets):
    header = ("figure", "zeltran", "dialog", "ratio", "target")
    table = [header] + [(name, fmt(z, u), fmt(d, u), ratio(z, d), targets.get(name, ""))
                        for name, z, d, u in rows]
    widths = [max(len(r[i]) for r in table) for i in range(len(header))]
    for n, r in enumerate(table):
        print(" | ".join(cell.ljust(widths[i]) if i == 0 else cell.rjust(widths[i])
                         for i, cell in enumerate(r)).rstrip())
        if n == 0:
            print("-+-".join("-" * w for w in widths))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("zeltran", help="the built zeltran binary")
    ap.add_argument("--dialog", default=shutil.which("dialog"), help="the dialog binary")
    ap.add_argument("--runs", type=int, default=20, help="start-ups timed for the first frame")
    ap.add_argument("--keys", type=int, default=50, help="keys typed for the echo latency")
    ap.add_argument("--idle", type=float, default=5.0, help="seconds idle at the question")
    ap.add_argument("--horses", type=int, default=10, help="horses in the typed race")
    ap.add_argument("--library", help="the card library zeltran runs with (default: a new one of its own)")
    args = ap.parse_args()

    if not os.access(args.zeltran, os.X_OK):
        sys.exit(f"terminal_bench: {args.zeltran} is not an executable")
    if not args.dialog or not os.access(args.dialog, os.X_OK):
        sys.exit("terminal_bench: dialog is not installed (apt-get install dialog)")

    library = ["--library", os.path.abspath(args.library)] if args.library else []
    zeltran = Zeltran("zeltran", [os.path.abspath(args.zeltran)] + library)
    dialog = Dialog("dialog", [args.dialog, "--inputbox", "Track where race is being run", "10", "60"])
    try:
        print(f"first frame: {args.runs} start-ups each ...", flush=True)
        frames, frame_cpu = measure_first_frames([zeltran, dialog], args.runs)
        print(f"echo and idle: {args.keys} keys, {args.idle:g} s idle each ...", flush=True)
        floor = RawCat()
        at_question = question_runs([zeltran, dialog, floor], args.keys, args.idle)
        zq, dq = at_question["zeltran"], at_question["dialog"]
        print(f"a race of {args.horses} horses typed through the terminal ...", flush=True)
        race = run_race(zeltran, args.horses)
        d_session = dialog_session_bytes(dialog, "belmont")
    except Fail as e:
        sys.exit(f"terminal_bench: {e}")
    finally:
        shutil.rmtree(zeltran.workdir, ignore_errors=True)
        shutil.rmtree(dialog.workdir, ignore_errors=True)
        shutil.rmtree(floor.workdir, ignore_errors=True)

    cat = at_question["cat"]
    print()
    print(f"80x25 pty, TERM={TERM}, LANG=C.UTF-8; medians; dialog = {' '.join(dialog.argv)}")
    print(f"zeltran = {' '.join(zeltran.argv)}, in a HOME of its own")
    print()
    rows = [
        ("first frame: title box / input box (ms)", frames["zeltran"], frames["dialog"], ""),
        ("  CPU to the first frame (ms, schedstat)", frame_cpu["zeltran"], frame_cpu["dialog"], ""),
        ("title with its key line (ms; 2 x 2 s pauses)", zeltran.title_ms, None, ""),
        ("key echo latency (us)", zq["latency"], dq["latency"], ""),
        ("  the same above the floor of a raw `cat`", zq["latency"] - cat["latency"],
         dq["latency"] - cat["latency"], ""),
        ("CPU per echoed key (us, schedstat)", zq["cpu_us"], dq["cpu_us"], ""),
        ("  the same above the floor of a raw `cat`", zq["cpu_us"] - cat["cpu_us"], dq["cpu_us"] - cat["cpu_us"], ""),
        ("bytes per echoed key (median)", zq["per_key"], dq["per_key"], ""),
        ("bytes per echoed key (most)", zq["most_per_key"], dq["most_per_key"], ""),
        (f"idle {args.idle:g} s: CPU (ms, schedstat)", zq["idle"]["cpu_ms"], dq["idle"]["cpu_ms"], ""),
        (f"idle {args.idle:g} s: CPU (utime+stime ticks)", zq["idle"]["ticks"], dq["idle"]["ticks"], ""),
        (f"idle {args.idle:g} s: context switches (vol+invol)",
         zq["idle"]["voluntary"] + zq["idle"]["involuntary"],
         dq["idle"]["voluntary"] + dq["idle"]["involuntary"], ""),
        (f"idle {args.idle:g} s: bytes written", zq["idle"]["bytes"], dq["idle"]["bytes"], ""),
        (f"bytes for a race of {args.horses} horses", race["bytes"], None, ""),
        ("bytes for one whole question (start, 'belmont', Enter)", None, d_session["bytes"], ""),
        ("peak resident memory at the question (VmHWM kB)", zq["hwm_kb"], dq["hwm_kb"], ""),
        (f"peak resident memory over the race (VmHWM kB)", race["hwm_kb"], None, ""),
    ]
    targets = {
        "first frame: title box / input box (ms)": "<= 0.80",
        "key echo latency (us)": "<= 0.70",
        "bytes per echoed key (median)": "a few",
        f"idle {args.idle:g} s: CPU (ms, schedstat)": "0",
        f"idle {args.idle:g} s: context switches (vol+invol)": "0",
        "peak resident memory at the question (VmHWM kB)": "<= 1.00",
    }
    print_table(rows, targets)
    print()
    print(f"floor: `cat` on a raw pty echoes a key in {cat['latency']:.2f} us, using {cat['cpu_us']:.2f} us of CPU;")
    print("that much of an echo is the pty and the scheduler, not the program; zeltran's echo is"
          f" {ratio(zq['latency'], cat['latency'])}x it (target <= 1.15)")
    print(f"race: {race['seconds']:.1f} s typed with the pauses cut short by typed-ahead keys; exit status {race['exit']}")


if __name__ == "__main__":
    main()
