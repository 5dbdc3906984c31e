#pragma once
// The closing dialogue of a race on scripted devices: the table is on the
// screen inside the banner frame, and the offers are asked on its question row.
#include <string>
#include <utility>
#include <vector>

#include "../table/sample_race.hpp"
#include "flow/screens.hpp"
#include "output/output_steps.hpp"
#include "support/session.hpp"
#include "table/race_report.hpp"
#include "table/results_table.hpp"

namespace zeltran::test {

struct ClosingDialogue {
    Session s;
    RaceCard card = mapleDowns();
    HorseTable table;
    ResultsLayout layout;
    OutputFaultCounts counts;
    std::size_t waitsBefore = 0;

    explicit ClosingDialogue(HorseTable horses = workedExampleTable()) : table(std::move(horses)) { showTable(); }

    // The table of the next race, as the main flow shows it.
    void showTable() {
        drawBannerFrame(s.console);
        layout = showResultsTable(s.console, table);
        waitsBefore = s.keys.timedWaits().size();
    }

    bool hardCopy() {
        return s.run([&] { offerHardCopy(s.console, card, table, layout, counts); });
    }
    bool resultsFile() {
        return s.run([&] { offerResultsFile(s.console, card, table, layout, counts); });
    }
    bool bothOffers() { return hardCopy() && resultsFile(); }

    std::string printerReport() const { return reportBytes(raceReport(card, table, layout.ratedCount, 2)); }
    std::string fileReport() const { return reportBytes(raceReport(card, table, layout.ratedCount, 1)); }

    // Timed waits since the table was shown, in ms, with "k" for those a key ended.
    std::vector<std::string> waitsSinceTable() const {
        std::vector<std::string> waits;
        const auto& all = s.keys.timedWaits();
        for (std::size_t i = waitsBefore; i < all.size(); ++i)
            waits.push_back(all[i].endedByKey ? "k" : std::to_string(all[i].lengthMs));
        return waits;
    }

    // Some frame shown had this text starting at column 12 of a row.
    bool shownAtColumn12(const std::string& text) const {
        const std::string expected = std::string(11, ' ') + text;
        for (const Screen& frame : s.display.frames())
            for (int r = 1; r <= Screen::rows; ++r)
                if (frame.rowText(r).compare(0, expected.size(), expected) == 0) return true;
        return false;
    }
};

}  // namespace zeltran::test
