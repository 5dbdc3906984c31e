#!/usr/bin/env python3
"""CODE-MAP lists every file of the code, and names no file that is gone;
its rooms come in the order of src/CMakeLists.txt.

  code_map_check.py          checks the project's CODE-MAP
  code_map_check.py selftest checks the reading of a map on a small one

A file counts as listed when a line of the map names it, names it through a
pattern (`session.*`, `*_test.cpp`, `console.hpp/.cpp`) or names a folder it
is in (`golden/`). Lines name files relative to their section: `src/race:`
lines name files of src/race/, `tests` lines files of tests/, and the other
sections files of the top folder.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
# The folders whose every file the map must list.
CODE_FOLDERS = ("src", "tests", "fuzz", "bench", "tools", "scripts")
# Left out where git cannot say what is tracked: what the tree makes by itself.
UNTRACKED = re.compile(r"(^|/)(__pycache__|corpus-[^/]*)/|\.actual\.txt$|\.pyc$|(^|/)\.")


def section_base(header):
    """The folder that the lines under a section header are relative to."""
    match = re.match(r"(src/[\w-]+):", header)
    if match:
        return match.group(1) + "/"
    return "tests/" if header.split()[0] == "tests" else ""


def names_of_line(line):
    """The names at the start of an entry line, before its description.

    Names go on after a comma (`a.*, b.cpp`), and folders after a folder
    (`console/ race/`); the first other word starts the description."""
    words = line.split()
    names = [words[0]]
    for word in words[1:]:
        previous = names[-1]
        if previous.endswith(",") or (previous.endswith("/") and word.endswith("/")):
            names.append(word)
        else:
            break
    return [name.rstrip(",") for name in names]


def patterns_of_map(text):
    """Each name of the map as (path pattern, the map's line number)."""
    patterns = []
    base = ""
    for number, line in enumerate(text.splitlines(), start=1):
        if not line.strip():
            continue
        if not line[0].isspace():
            base = section_base(line)
            continue
        # Entries are indented by two; deeper lines go on with a description.
        if not line.startswith("  ") or line[2].isspace():
            continue
        names = names_of_line(line)
        folder = ""
        for index, name in enumerate(names):
            # `tools/a.*, b.*`: the names after the first are in its folder.
            if index == 0:
                folder = name.rsplit("/", 1)[0] + "/" if "/" in name.rstrip("/") else ""
                path = base + name
            else:
                path = base + folder + name
            path = normalised(path)
            # `console.hpp/.cpp`: one stem with two endings.
            split = re.fullmatch(r"(.*/)?([^/]+?)(\.[^./]+)/(\.[^./]+)", path)
            if split:
                stem = (split.group(1) or "") + split.group(2)
                patterns += [(stem + split.group(3), number), (stem + split.group(4), number)]
            else:
                patterns.append((path, number))
    return patterns


def normalised(path):
    parts = []
    for part in path.split("/"):
        if part == ".." and parts:
            parts.pop()
        else:
            parts.append(part)
    return "/".join(parts)


def matcher(pattern):
    """A folder covers what is under it; `*` stays within one folder."""
    if pattern.endswith("/"):
        return lambda path: path.startswith(pattern)
    regex = re.compile("".join("[^/]*" if c == "*" else re.escape(c) for c in pattern) + r"\Z")
    return lambda path: bool(regex.match(path))


def check(map_text, files):
    """The messages for files the map misses and names that match no file."""
    patterns = [(pattern, number, matcher(pattern)) for pattern, number in patterns_of_map(map_text)]
    missing = [f for f in sorted(files) if f.startswith(tuple(c + "/" for c in CODE_FOLDERS))
               and not any(matches(f) for _, _, matches in patterns)]
    stale = [(pattern, number) for pattern, number, matches in patterns if not any(matches(f) for f in files)]
    messages = []
    if missing:
        messages.append("CODE-MAP has no line for these files; add one under the section of each file's folder,\n"
                        "the name (or a pattern such as name.hpp/.cpp), two or more blanks, and what the file holds:")
        messages += [f"  {f}" for f in missing]
    if stale:
        messages.append("CODE-MAP names files that are not there (moved or removed?); mend or remove these lines:")
        messages += [f"  CODE-MAP line {number}: {pattern}" for pattern, number in stale]
    return messages


ROOM_CALL = re.compile(r'^\s*zeltran_room\(\s*(\w+)', re.M)


def cmake_rooms(cmake_text):
    """The rooms of src/CMakeLists.txt, bottom to top."""
    return ROOM_CALL.findall(re.sub(r'#[^\n]*', '', cmake_text))


def room_order(map_text, rooms):
    """The messages when the map's room sections are not the rooms, in their order."""
    sections = [m.group(1) for m in re.finditer(r"^src/([\w-]+):", map_text, re.M)]
    if sections == rooms:
        return []
    return ["CODE-MAP's room sections are not in the order of the rooms of src/CMakeLists.txt:",
            "  map:   " + " ".join(sections), "  CMake: " + " ".join(rooms)]


def project_files():
    """Every file of the checkout that git tracks or would track, else every file on disk."""
    try:
        listed = subprocess.run(["git", "ls-files", "--cached", "--others", "--exclude-standard", "-z"],
                                cwd=ROOT, capture_output=True, check=True).stdout.decode()
        return {f for f in listed.split("\0") if f and (ROOT / f).is_file()}
    except (OSError, subprocess.CalledProcessError):
        files = set()
        for path in ROOT.rglob("*"):
            relative = path.relative_to(ROOT).as_posix()
            if path.is_file() and not relative.startswith("build") and not UNTRACKED.search(relative):
                files.add(relative)
        return files


def selftest():
    sample = "\n".join([
        "CODE-MAP: a heading line",
        "Build",
        "  Makefile                 the commands",
        "  scripts/a.sh             a script; then ZELTRAN.CFG in the description is no name",
        "src/room: a room",
        "  one.hpp/.cpp             the first",
        "  two.hpp answers          one blank before the description",
        "                           a description going on: gone.cpp",
        "  ../main.cpp              the program",
        "tests",
        "  support/x.*              test support",
        "  room/ other/   tests per room",
        "fuzz, tools",
        "  tools/p.*, q.cpp         pictures",
    ])
    listed = {"Makefile", "scripts/a.sh", "src/room/one.hpp", "src/room/one.cpp", "src/room/two.hpp", "src/main.cpp",
              "tests/support/x.hpp", "tests/support/x.cpp", "tests/room/a_test.cpp", "tests/other/b/c.txt",
              "tools/p.cpp", "tools/q.cpp"}
    problems = []
    if check(sample, listed):
        problems.append(f"a complete sample map is refused: {check(sample, listed)}")
    unlisted = {"src/room/gone.cpp", "src/room/one.txt", "tests/support/sub/x.cpp", "tools/r.cpp", "scripts/b.sh",
                "src/main.hpp"}
    messages = "\n".join(check(sample, listed | unlisted))
    for f in unlisted:
        if f"  {f}\n" not in messages + "\n":
            problems.append(f"{f} is taken as listed")
    if "line 4" in messages or "ZELTRAN.CFG" in messages:
        problems.append("a word of a description is taken as a name")
    if room_order(sample, cmake_rooms("zeltran_room(room)  # zeltran_room(not)\n")):
        problems.append("a map in the rooms' order is refused")
    if not room_order(sample, cmake_rooms("zeltran_room(base)\nzeltran_room(room DEPENDS base)\n")):
        problems.append("a map without a room's section is taken as in order")
    gone = "\n".join(check(sample, listed - {"src/room/one.cpp", "tests/room/a_test.cpp"}))
    if "CODE-MAP line 6: src/room/one.cpp" not in gone or "CODE-MAP line 12: tests/room/" not in gone:
        problems.append(f"names of files that are gone are not reported:\n{gone}")
    return problems


def main():
    if sys.argv[1:] == ["selftest"]:
        problems = selftest()
    else:
        map_text = (ROOT / "CODE-MAP").read_text()
        problems = check(map_text, project_files())
        problems += room_order(map_text, cmake_rooms((ROOT / "src" / "CMakeLists.txt").read_text()))
    for line in problems:
        print(line, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
