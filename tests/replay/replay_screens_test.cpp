// A replay without a terminal keeps the cursor of its screens and not their
// cells: the batch modes write what they wrote when every screen was drawn.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "replay/batch_modes.hpp"
#include "replay/journal_replay.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

using test::journalOf;
using test::replaced;

struct Batch {
    int status = 0;
    std::string out;
    std::string err;
    ReplayShown shown;
};

Batch batch(BatchKind kind, const std::string& journal, bool drawn) {
    drawReplayScreens(drawn);
    test::FakeSettingsFile settings;
    Batch b;
    b.status = writeBatch(
        kind, "card.journal", journal, settings, [&](std::string_view t) { b.out += t; },
        [&](std::string_view t) { b.err += t; });
    drawReplayScreens(false);
    b.shown = lastReplayShown();
    return b;
}

// The worked cards, and the paths that move the cursor by a screen's own
// rules: a refused answer, the messages of a printer and a disk that fail
// once, the general failure and a journal that stops in the middle.
std::vector<std::pair<std::string, std::string>> journals() {
    const std::string worked = journalOf(test::workedExample);
    const std::string two = journalOf(test::twoRaces);
    std::vector<std::string> failing(test::workedExample.begin(), test::workedExample.begin() + 38);
    for (const char* a : {"zero divisor", "5", "5", "1", "1", "1", "1", "y"}) failing.push_back(a);
    std::string faulted = replaced(worked, "races-used: 5\n", "races-used: five\nraces-used: 5\n");
    faulted = replaced(faulted, "hard-copy: n\nsave-file: n\n",
                       "hard-copy: y\nprinter-fault: 25\nprinted: y\nsave-file: y\nfile-name: card\n"
                       "file-fault: 61\nfile-name: card\nsaved: y\n");
    return {{"WorkedExample", worked},
            {"TwoRaces", two},
            {"RefusedAnswerAndDeviceFaults", faulted},
            {"GeneralFailure", journalOf(failing)},
            {"StopsInTheSecondRace", two.substr(0, two.find("race-number: 8\n") + 15)}};
}

TEST(ReplayScreens, DiscardedScreensGiveTheBytesOfDrawnOnesAndTheSameCursor) {
    for (const auto& [name, journal] : journals()) {
        for (const BatchKind kind : {BatchKind::report, BatchKind::csv, BatchKind::explain}) {
            const Batch drawn = batch(kind, journal, true);
            const Batch discarded = batch(kind, journal, false);
            EXPECT_EQ(discarded.status, drawn.status) << name;
            EXPECT_EQ(discarded.out, drawn.out) << name;
            EXPECT_EQ(discarded.err, drawn.err) << name;
            EXPECT_EQ(discarded.shown.cursors, drawn.shown.cursors) << name;
            EXPECT_GE(drawn.shown.cursors.size(), 5u) << name;
            // Each way as it says: the drawn screen holds the dialogue's last words.
            EXPECT_NE(drawn.shown.lastScreen.find_first_not_of(" \n"), std::string::npos) << name;
            EXPECT_EQ(discarded.shown.lastScreen.find_first_not_of(" \n"), std::string::npos) << name;
        }
    }
}

// Each journal goes where the test means it to: a card to its farewell,
// the faults and the refusal replayed on their path, the failure and the
// stop said.
TEST(ReplayScreens, TheJournalsTakeTheirPaths) {
    for (const auto& [name, journal] : journals()) {
        const Batch report = batch(BatchKind::report, journal, false);
        if (name == "GeneralFailure") {
            EXPECT_NE(report.err.find("the general failure"), std::string::npos) << report.err;
        } else if (name == "StopsInTheSecondRace") {
            EXPECT_NE(report.err.find("the journal ends before"), std::string::npos) << report.err;
            EXPECT_NE(report.out.find("Race No.:"), std::string::npos);
        } else {
            EXPECT_EQ(report.err, "") << name;
            EXPECT_EQ(report.status, 0) << name;
        }
    }
}

}  // namespace
}  // namespace zeltran
