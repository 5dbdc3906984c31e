#!/usr/bin/env python3
"""The rooms of src/ and the includes between them.

  rooms.py graph     prints the room include graph (room -> rooms it includes)
  rooms.py check     fails when a room includes a room above it
  rooms.py io        fails when code outside platform/, library/ and main.cpp
                     calls a file or terminal function
"""
import pathlib
import re
import sys

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"

# The rooms each room may include. The steps (rating, ability, output) sit
# side by side on the model and see none of each other; the explanations
# read the steps' working; the journal holds the answers' text and their
# replay on the console; replay runs the whole program from a journal
# and writes its reports, CSV and explanations;
# results takes the results typed after the races into the card library
# through its seam, in the flow's screens;
# platform (the real devices) and scripted (the devices of replays and
# tests) see only console and the journal; library (the card library in
# SQLite) sees the seam it implements in race; main.cpp wires everything.
STEPS = {"rating", "ability", "output"}
ALLOWED = {
    "console": set(),
    "race": {"console"},
    "journal": {"console"},
    **{step: {"race", "console"} for step in STEPS},
    "explain": STEPS | {"race", "console"},
    "flow": STEPS | {"explain", "journal", "race", "console"},
    "replay": {"flow", "journal", "output", "explain", "race", "console"},
    "results": {"flow", "output", "race", "console"},
    "platform": {"journal", "console"},
    "scripted": {"journal", "console"},
    "library": {"race", "console"},
}
ALLOWED["main"] = set(ALLOWED)

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Calls that touch files or the terminal; only platform/, library/ and main.cpp make them.
IO_CALL = re.compile(
    r'\b(?:::)?(?:open|openat|read|write|close|fopen|fread|fwrite|fclose|'
    r'lseek|ftruncate|fsync|stat|fstat|lstat|unlink|mkfifo|poll|ioctl|'
    r'tcsetattr|tcgetattr|initscr|endwin|newterm|wgetch|getch)\s*\(')
IO_TEXT = re.compile(r'<fstream>|std::[io]?fstream|<curses\.h>|<ncurses|<unistd\.h>|<fcntl\.h>|<sys/')


def room_of(path):
    rel = path.relative_to(SRC)
    return "main" if len(rel.parts) == 1 else rel.parts[0]


def sources():
    return sorted(p for p in SRC.rglob("*") if p.suffix in (".cpp", ".hpp"))


def edges():
    found = {}
    for path in sources():
        room = room_of(path)
        for target in INCLUDE.findall(path.read_text()):
            parts = pathlib.PurePosixPath(target).parts
            other = parts[0] if len(parts) > 1 else room
            if other != room:
                found.setdefault((room, other), []).append(
                    f"{path.relative_to(SRC)} includes {target}")
    return found


def strip_comments(text):
    text = re.sub(r'/\*.*?\*/', '', text, flags=re.S)
    text = re.sub(r'//[^\n]*', '', text)
    return re.sub(r'"(?:\\.|[^"\\])*"', '""', text)


def graph():
    by_room = {}
    for (room, other) in edges():
        by_room.setdefault(room, set()).add(other)
    for room in sorted(by_room):
        print(f"{room:9} -> {', '.join(sorted(by_room[room]))}")


def report(faults):
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


def check():
    faults = []
    for (room, other), where in sorted(edges().items()):
        if room not in ALLOWED:
            faults.append(f"a room without a place: {room}/ (add it to scripts/rooms.py)")
        elif other not in ALLOWED[room]:
            faults += [f"upward include: {w}" for w in where]
    return report(faults)


def io_fault(path, text, match):
    line = text.count("\n", 0, match.start()) + 1
    return f"file or terminal call outside platform/: {path.relative_to(SRC)}:{line}: {match.group(0)}"


def io():
    faults = []
    for path in sources():
        if room_of(path) in ("platform", "library", "main"):
            continue
        text = strip_comments(path.read_text())
        for match in IO_CALL.finditer(text):
            # A member call (x.read(...), x->open(...)), a member definition
            # (File::read) or a declaration (Bytes read(...)) is no call of
            # the system's function.
            before = text[:match.start()]
            owner = re.search(r'(\w+)$' if match.group(0).startswith("::") else r'(\w+)::$', before)
            if re.search(r'(\.|->)$', before) or (owner and owner.group(1) != "std"):
                continue
            previous = re.search(r'([\w>&*]+)\s+$', before)
            if previous and previous.group(1) not in ("return", "else", "case", "co_return"):
                continue
            faults.append(io_fault(path, text, match))
        faults += [io_fault(path, text, match) for match in IO_TEXT.finditer(text)]
    return report(faults)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else "check"
    if command == "graph":
        graph()
        sys.exit(0)
    sys.exit(io() if command == "io" else check())
