#pragma once
// A journal run through the whole program on the replay devices, with no
// terminal: the reports, the CSV and the plan of a resume are made from it.
#include <cstddef>
#include <optional>
#ifdef ZELTRAN_TEST_SEAMS
#include <array>
#include <string>
#include <vector>
#endif

#include "flow/main_flow.hpp"
#include "journal/card_journal.hpp"

namespace zeltran {

struct ReplayRun {
    // How the program ended inside the journal; nothing when the journal
    // ended first (or did not fit), which `end` then tells.
    std::optional<RunEnd> runEnd;
    std::optional<ReplayEnd> end;
    // Journal lines taken, answers and faults.
    std::size_t linesTaken = 0;
};

// The settings are those the journal recorded; for a journal of version 1,
// which records none, they come from `settingsFile`. Each horse is rated
// by `rate`, which an explanation wraps.
ReplayRun replayJournal(const JournalRead& journal, SettingsFile& settingsFile, const RaceRated& raceRated = {},
                        std::size_t replayLimit = SIZE_MAX, const RateHorse& rate = rateHorse);

#ifdef ZELTRAN_TEST_SEAMS
// How many replays this process has made (test builds only): the tests see
// that a resume plans from one.
std::size_t journalReplaysMade();
// Whether replays draw the cells of their screens, which nobody sees
// (test builds only; they do not unless told), and what the last replay
// showed: the cursor and viewport at every show, and its last screen.
void drawReplayScreens(bool draw);
struct ReplayShown {
    std::vector<std::array<int, 4>> cursors;
    std::string lastScreen;
};
const ReplayShown& lastReplayShown();
#endif

// As replayJournal, and each race is told with the journal line of the
// last answer taken before its results table.
using RaceReplayed = std::function<void(const RaceCard&, const HorseTable&, std::int16_t ratedCount, int lastLine)>;
ReplayRun replayJournalRaces(const JournalRead& journal, SettingsFile& settingsFile, const RaceReplayed& raceReplayed);

}  // namespace zeltran
