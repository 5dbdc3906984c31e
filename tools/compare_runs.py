#!/usr/bin/env python3
"""Two builds of the program side by side, on the same answers.

Each case runs in a tmux pane of 80x25 for each binary, with its own folder,
HOME and state folder and no printer. Before every answer the tool waits
until the program is idle at a question (blocked on the keyboard with no
deadline), then captures the pane with its colours and the cursor. Every
screen that stood along the way (a pause's message, or a question), the files left in the folder and the exit
status are compared; a case that differs is tried again, up to three
times in all, and counts as differing only when it differs every time. Prints one line per case and the first difference of
each; exits 1 when any case differs.

  tools/compare_runs.py OLD NEW [CASE...]

A case is a file of tools/compare_cases/ (one step a line: an answer typed
with Enter, "@key NAME" for a tmux key, "@cfg SPRINT ROUTE PAUSE" before the
first step for a ZELTRAN.CFG, "@args ..." for arguments, "#" a comment), or
one of the answer lists of tests/support/worked_cards.hpp, run with the
settings of pause 0 and of the defaults.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
IDLE_POLL = 0.05
STANDING = 10
TRIES = 3
STEP_TIMEOUT = 60.0


def record(text):
    data = len(text).to_bytes(2, "little") + text.encode()
    return data + b"\0" * (128 - len(data))


def settings_bytes(sprint, route, pause):
    return record(sprint) + record(route) + record(pause) + record("1")


def worked_cards():
    text = open(os.path.join(ROOT, "tests/support/worked_cards.hpp")).read()
    cases = {}
    for name, body in re.findall(r"std::vector<std::string> (\w+) = \{(.*?)\};", text, re.S):
        answers = re.findall(r'"((?:[^"\\]|\\.)*)"', body)
        steps = [("key", "Space")] + [("answer", a) for a in answers]
        cases[name + "-pause0"] = {"cfg": ("100", "100", "0"), "args": [], "steps": steps}
        cases[name] = {"cfg": None, "args": [], "steps": steps}
    return cases


def case_file(path):
    case = {"cfg": None, "args": [], "steps": []}
    for line in open(path).read().split("\n"):
        if line.startswith("#"):
            continue
        if line.startswith("@cfg "):
            case["cfg"] = tuple(line.split()[1:4])
        elif line.startswith("@args "):
            case["args"] = line.split()[1:]
        elif line.startswith("@key "):
            case["steps"].append(("key", line[5:].strip()))
        elif line.startswith("@end"):
            break
        else:
            case["steps"].append(("answer", line))
    return case


def all_cases():
    cases = worked_cards()
    folder = os.path.join(HERE, "compare_cases")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            if name.endswith(".txt"):
                cases[name[:-4]] = case_file(os.path.join(folder, name))
    return cases


class Pane:
    def __init__(self, binary, case, root):
        self.root = root
        self.work = os.path.join(root, "work")
        home = os.path.join(root, "home")
        os.makedirs(self.work)
        os.makedirs(home)
        if case["cfg"]:
            with open(os.path.join(self.work, "ZELTRAN.CFG"), "wb") as f:
                f.write(settings_bytes(*case["cfg"]))
        self.socket = os.path.join(root, "tmux.sock")
        env = {
            "PATH": "/usr/bin:/bin",
            "HOME": home,
            "TERM": "xterm-256color",
            "LANG": "C.UTF-8",
            "XDG_STATE_HOME": os.path.join(home, "state"),
            "XDG_DATA_HOME": os.path.join(home, "data"),
            "CUPS_SERVER": os.path.join(root, "no-cups.sock"),
        }
        command = " ".join([shq(binary)] + [shq(a) for a in case["args"]])
        self.tmux(["-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-c", self.work,
                   "env -i " + " ".join(f"{k}={shq(v)}" for k, v in env.items()) + " " + command])
        self.tmux(["set-option", "-g", "remain-on-exit", "on"])
        self.pid = int(self.tmux(["display", "-p", "#{pane_pid}"]).strip())
        self.screens = []
        self.last, self.seen = None, 0
        self.reads_before = -1

    def tmux(self, args):
        return subprocess.run(["tmux", "-S", self.socket] + args, capture_output=True, text=True).stdout

    def dead(self):
        return self.tmux(["display", "-p", "#{pane_dead}"]).strip() == "1"

    def idle(self):
        # Blocked in poll with no deadline: waiting for a key at a question.
        try:
            with open(f"/proc/{self.pid}/syscall") as f:
                fields = f.read().split()
        except OSError:
            return True
        return fields[:1] == ["7"] and len(fields) > 3 and fields[3] in ("0xffffffff", "0xffffffffffffffff")

    def capture(self):
        if self.dead():
            # What the program left: its history less tmux's own dead-pane line.
            lines = self.tmux(["capture-pane", "-p", "-e", "-S", "-"]).split("\n")
            lines = [line for line in lines if "Pane is dead" not in line]
            while lines and not lines[-1].strip():
                lines.pop()
            return "\n".join(lines) + "\nended\n"
        text = self.tmux(["capture-pane", "-p", "-e"])
        cursor = self.tmux(["display", "-p", "#{cursor_x},#{cursor_y}"]).strip()
        return text + "cursor " + cursor + "\n"

    def sample(self):
        """One look at the pane; True once the program waits at a question or has ended."""
        # A screen counts once it has stood for a few samples (a pause's
        # message), or when the program waits at a question; a half-drawn
        # screen never stands that long.
        shot = self.capture()
        self.seen = self.seen + 1 if shot == self.last else 1
        self.last = shot
        if self.seen == STANDING:
            self.keep(shot)
        return self.dead() or (self.reads() > self.reads_before and self.idle())

    def reads(self):
        try:
            with open(f"/proc/{self.pid}/io") as f:
                for line in f:
                    if line.startswith("syscr:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 1 << 62

    def quiet(self):
        # The program is idle, but tmux may not have drawn its last bytes.
        shot, same = self.capture(), 0
        for _ in range(60):
            time.sleep(IDLE_POLL)
            again = self.capture()
            same = same + 1 if again == shot else 0
            if same == 3:
                break
            shot = again
        return shot

    def rest(self, still=4.0, limit=40.0):
        shot, since, end = self.capture(), time.time(), time.time() + limit
        while time.time() - since < still and time.time() < end:
            time.sleep(0.2)
            again = self.capture()
            if again != shot:
                shot, since = again, time.time()
        self.keep(shot)

    def keep(self, shot):
        if not self.screens or self.screens[-1] != shot:
            self.screens.append(shot)

    def send(self, step):
        # The next look counts only once the program has read what was sent,
        # sent in one piece so that it is read at once.
        kind, value = step
        self.reads_before = self.reads()
        if kind == "key":
            self.tmux(["send-keys", value])
        else:
            self.tmux(["send-keys", "-l", "--", value + "\r"])

    def finish(self):
        status = self.tmux(["display", "-p", "#{pane_dead_status}"]).strip()
        self.tmux(["kill-server"])
        files = {}
        for name in sorted(os.listdir(self.work)):
            path = os.path.join(self.work, name)
            if os.path.isfile(path):
                files[name] = open(path, "rb").read()
        return status, files


def settle(panes):
    """Samples every pane side by side until each waits at a question."""
    deadline = time.time() + STEP_TIMEOUT
    waiting = list(panes)
    while waiting and time.time() < deadline:
        time.sleep(IDLE_POLL)
        still = []
        for pane in waiting:
            if pane.sample():
                pane.keep(pane.quiet())
            else:
                still.append(pane)
        waiting = still
    return not waiting


def shq(text):
    return "'" + text.replace("'", "'\\''") + "'"


def run_case(name, case, old, new, results):
    root = tempfile.mkdtemp(prefix="zeltran-compare-")
    try:
        panes = [Pane(old, case, os.path.join(root, "old")), Pane(new, case, os.path.join(root, "new"))]
        problem = None
        for step_no, step in enumerate(case["steps"], 1):
            if not settle(panes):
                problem = f"step {step_no}: no question came within {STEP_TIMEOUT:.0f} s"
            if problem or all(p.dead() for p in panes):
                break
            for pane in panes:
                pane.send(step)
        settle(panes)
        # The last answer may be followed by pauses and a question no step answers.
        for pane in panes:
            pane.rest()
        (old_status, old_files), (new_status, new_files) = [p.finish() for p in panes]
        if problem is None:
            problem = first_difference(panes[0].screens, panes[1].screens, old_status, new_status,
                                       old_files, new_files)
        results[name] = (problem, len(panes[0].screens), len(old_files))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def first_difference(old_screens, new_screens, old_status, new_status, old_files, new_files):
    for i, (a, b) in enumerate(zip(old_screens, new_screens), 1):
        if a != b:
            rows = [f"  row {r + 1}:\n    old {x!r}\n    new {y!r}"
                    for r, (x, y) in enumerate(zip(a.split("\n"), b.split("\n"))) if x != y]
            return f"screen {i} differs:\n" + "\n".join(rows[:4])
    if len(old_screens) != len(new_screens):
        return f"{len(old_screens)} screens against {len(new_screens)}"
    if old_status != new_status:
        return f"exit status {old_status} against {new_status}"
    if sorted(old_files) != sorted(new_files):
        return f"files {sorted(old_files)} against {sorted(new_files)}"
    for name in old_files:
        if old_files[name] != new_files[name]:
            return f"file {name} differs"
    return None


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    old, new = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    cases = all_cases()
    chosen = argv[3:] or sorted(cases)
    results = {}
    # A loaded machine can make tmux draw late and one look catch a screen
    # half drawn: a case differs only when it differs on every try.
    todo = chosen
    for _ in range(TRIES):
        threads = [threading.Thread(target=run_case, args=(n, cases[n], old, new, results)) for n in todo]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        todo = [n for n in todo if results.get(n, ("did not run",))[0]]
        if not todo:
            break
    differing = 0
    for name in chosen:
        problem, screens, files = results.get(name, ("did not run", 0, 0))
        if problem:
            differing += 1
            print(f"{name}: DIFFERS: {problem}")
        else:
            print(f"{name}: same ({screens} screens, {files} files)")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
