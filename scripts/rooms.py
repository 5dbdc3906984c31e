#!/usr/bin/env python3
"""The rooms of src/ and the includes between them.

Each room is a library of its own (zeltran_room in src/CMakeLists.txt),
linked to the rooms it lists after DEPENDS; the build refuses an include of
a room it does not link. Checked here: what the build cannot say (that a
room lists exactly the rooms it includes, that file and terminal calls stay
in the devices), and that the build goes on refusing (probe).

  rooms.py graph     prints the room include graph (room -> rooms it includes)
  rooms.py check     fails when the rooms a room includes are not exactly the
                     rooms its library lists, or a folder of src/ is no room
  rooms.py io        fails when code outside platform/, library/ and main.cpp
                     calls a file or terminal function
  rooms.py probe COMPILE_COMMANDS
                     preprocesses an include of every other room's header
                     with each room's own compile flags; fails unless exactly
                     the rooms it links, directly or below them, are found
"""
import concurrent.futures
import json
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile

SRC = pathlib.Path(__file__).resolve().parent.parent / "src"
ROOM_CALL = re.compile(r'^\s*zeltran_room\(\s*(\w+)([^)]*)\)', re.M)


def declared_rooms():
    """The rooms of src/CMakeLists.txt, bottom to top, each with its DEPENDS."""
    text = re.sub(r'#[^\n]*', '', (SRC / "CMakeLists.txt").read_text())
    rooms = {}
    for name, rest in ROOM_CALL.findall(text):
        words = rest.split()
        rooms[name] = set(words[1:]) if words[:1] == ["DEPENDS"] else set()
    return rooms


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
    rooms = declared_rooms()
    faults = []
    folders = {p.name for p in SRC.iterdir() if p.is_dir()}
    faults += [f"a folder of src/ that is no room: {f}/ (declare it with zeltran_room in src/CMakeLists.txt)"
               for f in sorted(folders - set(rooms))]
    faults += [f"a room without a folder: {r}" for r in sorted(set(rooms) - folders)]
    found = edges()
    for room in sorted(set(rooms) & folders):
        includes = {other for (r, other) in found if r == room}
        for other in sorted(includes - rooms[room]):
            faults += [f"{w}, and zeltran_{room} does not list {other}" for w in found[(room, other)]]
        for other in sorted(rooms[room] - includes):
            faults.append(f"zeltran_{room} lists {other}, and no file of {room}/ includes it")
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


def closure(rooms, room):
    below, todo = set(), list(rooms[room])
    while todo:
        other = todo.pop()
        if other not in below:
            below.add(other)
            todo += rooms[other]
    return below


def compile_flags(compile_commands):
    """Per room, the compiler and flags of one of its sources, to preprocess a probe with."""
    flags = {}
    for entry in json.loads(pathlib.Path(compile_commands).read_text()):
        path = pathlib.Path(entry["file"])
        if SRC not in path.parents or path.parent.parent != SRC:
            continue
        args = entry.get("arguments") or shlex.split(entry["command"])
        kept, skip = [], False
        for arg in args:
            if skip:
                skip = False
            elif arg in ("-o", "-MT", "-MF", "-MQ"):
                skip = True
            elif arg not in ("-c", "-MD", "-MMD") and arg != entry["file"]:
                kept.append(arg)
        flags.setdefault(path.parent.name, kept)
    return flags


def probe(compile_commands):
    rooms = declared_rooms()
    flags = compile_flags(compile_commands)
    faults = [f"no compile command for a source of {r}/" for r in rooms if r not in flags]
    headers = {r: min(p.name for p in (SRC / r).glob("*.hpp")) for r in rooms}
    cases = [(room, other, other == room or other in closure(rooms, room))
             for room in rooms if room in flags for other in rooms]

    def run(case):
        room, other, reachable = case
        header = f"{other}/{headers[other]}"
        # A folder of its own: an include in quotes looks beside the file first.
        with tempfile.TemporaryDirectory() as folder:
            source = pathlib.Path(folder) / "probe.cpp"
            source.write_text(f'#include "{header}"\n')
            done = subprocess.run(flags[room] + ["-E", "-o", "/dev/null", str(source)],
                                  capture_output=True, text=True, cwd=folder)
        # GCC and clang say it their own way.
        missing = done.returncode != 0 and (f"{header}: No such file" in done.stderr or
                                            f"'{header}' file not found" in done.stderr)
        if reachable and done.returncode != 0:
            return f"{room}/ cannot include {header}, which it links:\n{done.stderr}"
        if not reachable and not missing:
            return (f"{room}/ includes {header} without linking it" if done.returncode == 0 else
                    f"{room}/ including {header} fails for another reason:\n{done.stderr}")
        return None

    with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
        faults += [f for f in pool.map(run, cases) if f]
    return report(faults)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else "check"
    if command == "graph":
        graph()
        sys.exit(0)
    if command == "probe":
        sys.exit(probe(sys.argv[2]))
    sys.exit(io() if command == "io" else check())
