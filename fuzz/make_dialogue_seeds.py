#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz_dialogue into fuzz/seeds/dialogue/.

Each seed is a whole run typed answer by answer (one answer a line, as
dialogue_script.hpp reads them), with a few command bytes for settings,
keys pressed during pauses and printer or file faults. Together they walk
every question of the program. The committed folder is these seeds and the
fewest of the fuzzer's finds that reach code they do not:

    fuzz/make_dialogue_seeds.py NEW && fuzz_dialogue -merge=1 -use_counters=0 NEW CORPUS
    build/fuzz/fuzz/dialogue_prompts NEW    # the questions they reach
"""
import os
import sys

# Commands (dialogue_script.hpp): 0x80 + op.
OP_WIDE_KEY, OP_KEY_IN_PAUSE, OP_PAUSE_RUNS = 0x83, 0x84, 0x85
OP_PRINTER_FAULT, OP_FILE_FAULT, OP_SETTINGS, OP_SETTINGS_FOLDER = 0x86, 0x87, 0x88, 0x89
OP_REPEAT = 0x8B

# Indices into the tables of dialogue_script.cpp.
FAULT = {25: 0, 27: 1, -1: 2, 52: 3, 54: 5, 57: 6, 61: 7, 63: 8, 71: 13, 99: 17, -2: 24}
FACTOR = {"100": 0, "0": 1, "50": 2, "150": 3, "1e39": 5}
PAUSE = {"3": 0, "0": 1, "99": 2, "-1": 3, "1": 4, "32767": 6, "1e39": 10}


class Seed:
    def __init__(self):
        self.data = bytearray()

    def answer(self, *texts):
        for text in texts:
            self.data += text.encode("latin-1") + b"\n"
        return self

    def key_in_pause(self, key):
        self.data += bytes([OP_KEY_IN_PAUSE, ord(key)])
        return self

    def pause_runs(self):
        self.data.append(OP_PAUSE_RUNS)
        return self

    def printer_fault(self, line, code):
        self.data += bytes([OP_PRINTER_FAULT, line, FAULT[code]])
        return self

    def file_fault(self, code):
        self.data += bytes([OP_FILE_FAULT, FAULT[code]])
        return self

    def settings(self, sprint, route, pause):
        self.data += bytes([OP_SETTINGS, FACTOR[sprint], FACTOR[route], PAUSE[pause]])
        return self

    def settings_folder(self):
        self.data.append(OP_SETTINGS_FOLDER)
        return self

    def repeat(self, steps, times):
        self.data += bytes([OP_REPEAT, steps - 1, times - 1])
        return self

    def title(self, track="belmont", date="06/15/94"):
        # Enter as the key for the title, so the next question starts clean.
        return self.answer("", track, date)


def lantern(s):
    """The sprint worked example on the other-race path, 14 days off."""
    s.answer("lantern", "5", "45", "20", "18", "3", "1", "y", "06/01/94")
    s.answer("3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y")
    s.answer("y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y")


def quick_horse(s, name="quick", last="06/10/94"):
    """Too few races, 5 days off, close all the way, Ability Time from the
    most recent race: no optional question at all. 19 answers."""
    s.answer(name, "2", last, "3", "46", "58.2", "105", "1", "1", "1", "1", "1", "1", "1", "1", "22", "y", "n")


def full_card():
    """Two races, four horses: the worked examples of every Ability Time path."""
    s = Seed().title()
    s.answer("3", "3")
    lantern(s)
    s.answer("y")
    s.answer("router", "6", "60", "18", "15", "0", "0", "y", "06/10/94")
    s.answer("11", "46.4", "111.3", "150", "3", "2", "2", "1", "1", "1", "1", "2", "18", "y")
    s.answer("n", "n", "n", "n", "y")
    s.answer("8", "10")
    s.answer("miler", "4", "40", "10", "12", "1", "1", "", "05/06/94", "n")
    s.answer("10", "46", "111.2", "143.4", "2", "1", "3", "2.5", "2", "1", "2", "0.75", "15", "y", "n", "y")
    s.answer("sprinter", "2", "06/08/94")
    s.answer("6", "46.3", "58", "124.1", "2", "4.5", "2", "3", "2", "2", "3", "2", "19", "y")
    s.answer("y", "6", "46.3", "2", "4.5", "124.1", "3", "2", "19", "")
    s.answer("n", "n", "n", "n")
    return s


def questions():
    """Every optional question and every retry of the rating dialogues."""
    s = Seed().answer("", "saratoga", "13/01/94", "02/29/93", "06/15/94")
    s.answer("abc", "40000", "0", "3")  # a retry and an overflow first
    # The PCR totals typed again after "n"; the workout questions A then B.
    s.answer("evener", "5", "45", "20", "18", "3", "1", "n", "6", "50", "22", "20", "2", "2", "Y")
    # A bad date, a century away, the day after the race, then 26 days off.
    s.answer("02/30/94", "01/01/1800", "06/16/94", "05/20/94", "n", "y")
    # Far back all the way: E (no), D (no); the recent race typed again after "n".
    s.answer("3", "46", "58.2", "105", "5", "6", "5", "6", "5", "6", "5", "7", "22", "n")
    s.answer("3", "46", "58.2", "105", "5", "6", "5", "6", "5", "6", "5", "7", "22", "y")
    s.answer("n", "n")
    # The Ability Time: every refusal of the other race, then one accepted.
    s.answer("y", "1", "14", "0", "13")
    s.answer("y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "5")
    s.answer("y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "n")
    s.answer("3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y")
    s.answer("y")
    # Weakened late: E (yes), then F; workout A yes; a refused recent race for the Ability Time.
    s.answer("fader", "7", "60", "25", "30", "0", "4", "y", "05/20/94", "y")
    s.answer("13", "46", "110", "150", "5", "6", "5", "6", "5", "6", "5", "8", "22", "y")
    s.answer("y", "n")
    s.answer("n", "y", "7", "46", "2", "1", "110", "2", "1", "22", "y")
    # A long layoff with a good workout: C yes.
    s.answer("y", "rested", "5", "45", "20", "18", "3", "1", "y", "04/01/94", "y")
    s.answer("3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y", "n")
    s.answer("n", "n", "n", "n")
    return s


def outputs():
    """The hard copy and the results file through every kind of fault."""
    s = Seed().title()
    s.answer("1", "3")
    lantern(s)
    s.answer("n")
    # Printer: a fault at the start, then a paper fault, then it prints.
    s.printer_fault(0, 25).printer_fault(3, 27).answer("y", "", "")
    # File: a bad name, a disk fault, an unknown code, then saved.
    s.file_fault(52).file_fault(57).file_fault(99).answer("y", "bad*name", "results", "", "results", "")
    s.answer("results", "y")
    s.answer("2", "3")
    quick_horse(s)
    s.answer("n")
    # No printer at all; then the fourth file fault of the run: hopeless.
    s.printer_fault(1, -1).answer("y")
    s.file_fault(61).answer("y", "results")
    s.answer("y", "3", "10")
    quick_horse(s)
    s.answer("n")
    # The third printer fault is retried, the fourth of the run is hopeless.
    s.printer_fault(2, 25).printer_fault(1, 27).answer("y", "")
    s.answer("n", "n")
    return s


def fifteen():
    """A full race of 15 horses: the table takes the whole screen and the
    frame comes back for the next race."""
    s = Seed().title()
    s.answer("5", "3")
    quick_horse(s)
    s.answer("y")
    s.repeat(20, 13)
    quick_horse(s, "last")
    s.answer("n", "n", "y", "6", "3")
    quick_horse(s)
    s.answer("n", "n", "n", "n")
    return s


def failure():
    """As many horses as races in the totals: the general failure."""
    s = Seed().title()
    s.answer("1", "3", "zero", "5", "5", "20", "18", "3", "1", "y")
    return s


def key_settings():
    """Settings with a pause of 99: every display waits for a key. Keys
    pressed while the title builds are dropped."""
    s = Seed().settings("150", "50", "99")
    s.key_in_pause("x").answer("", "belmont", "06/15/94", "4", "8")
    s.answer("keyed", "5", "45", "20", "18", "3", "1", "y", "", "06/01/94")
    s.answer("3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y", "n", "")
    s.answer("n", "n", "n", "n")
    return s


def quiet_settings():
    """Settings with a pause of 0: no displays. A key ends a timed display
    and starts the next answer."""
    s = Seed().settings("100", "100", "0").answer("", "aqueduct", "06/15/94", "2", "10")
    s.answer("quiet", "5", "45", "20", "18", "3", "1", "y", "06/01/94")
    s.answer("3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y", "n")
    s.answer("n", "n", "n", "n")
    return s


def unreadable_settings():
    """ZELTRAN.CFG cannot be read: the notice, then the standard settings,
    and a key that cuts the results display short."""
    s = Seed().settings_folder().answer("", "hialeah", "06/15/94", "7", "3")
    s.answer("cut", "5", "45", "20", "18", "3", "1", "y")
    s.pause_runs().key_in_pause("0").answer("6/01/94")
    s.answer("3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y", "n")
    s.answer("n", "n", "n", "n")
    return s


SEEDS = {
    "full_card": full_card,
    "questions": questions,
    "outputs": outputs,
    "fifteen": fifteen,
    "failure": failure,
    "key_settings": key_settings,
    "quiet_settings": quiet_settings,
    "unreadable_settings": unreadable_settings,
}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "dialogue")
    os.makedirs(out, exist_ok=True)
    for name, make in SEEDS.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(make().data)


if __name__ == "__main__":
    main()
