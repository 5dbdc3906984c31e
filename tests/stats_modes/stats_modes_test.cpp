// --stats, --odds and --card over a simulated library and a card typed on
// the scripted devices.
#include "stats_modes/stats_modes.hpp"

#include <gtest/gtest.h>

#include "csv/csv_text.hpp"
#include "journal/journal_format.hpp"
#include "numbers/conversions.hpp"
#include "numbers/exit_status.hpp"
#include "race_simulator.hpp"
#include "stats/race_features.hpp"
#include "stats/stats_numbers.hpp"
#include "stats_modes/small_simulated_library.hpp"
#include "stats_modes/stored_library.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

using test::journalOf;

const std::vector<StoredRace>& library() { return test::smallSimulatedLibrary(); }

CardLibrary& storedLibrary() {
    static test::StoredLibrary stored(library());
    return stored.library();
}

struct Written {
    int status = 0;
    std::string out;
    std::string err;
};

Written odds(const std::string& journal, const std::vector<StoredRace>& races, bool csv) {
    test::FakeSettingsFile settings;
    Written w;
    w.status = writeOdds(
        "card.journal", journal, settings, libraryModel(races), csv, [&](std::string_view t) { w.out += t; },
        [&](std::string_view t) { w.err += t; });
    return w;
}

Written card(const std::string& journal, const std::vector<StoredRace>& races) {
    test::FakeSettingsFile settings;
    Written w;
    w.status = writeCard(
        "card.journal", journal, settings, libraryModel(races), [&](std::string_view t) { w.out += t; },
        [&](std::string_view t) { w.err += t; });
    return w;
}

// A simulated library says so above the text of --stats, --odds and
// --card, and not in their CSV; a real library says nothing.
TEST(SimulatedLibraryLine, AboveTheTextOfEveryModeThatReadsIt) {
    const std::string line = std::string(simulatedLibraryLine) + "\n";
    test::StoredLibrary marked(library());
    marked.library().markSimulated();
    for (const bool simulated : {false, true}) {
        SCOPED_TRACE(simulated ? "simulated" : "real");
        CardLibrary& stored = simulated ? static_cast<CardLibrary&>(marked.library()) : storedLibrary();
        std::string stats;
        writeStats(stored, {}, [&](std::string_view t) { stats += t; });
        EXPECT_EQ(stats.rfind(line, 0) == 0, simulated) << stats.substr(0, 200);
        StatsRequest csv;
        csv.csv = true;
        std::string statsCsv;
        writeStats(stored, csv, [&](std::string_view t) { statsCsv += t; });
        EXPECT_EQ(statsCsv.rfind("figure,", 0), 0u);

        test::FakeSettingsFile settings;
        const std::string journal = journalOf(test::twoRaces);
        CardPublic crowd;
        crowd.simulatedLibrary = simulated;
        const OddsModel model = libraryModel(library());
        for (const bool asCsv : {false, true}) {
            std::string out;
            writeOdds(
                "card.journal", journal, settings, model, asCsv, [&](std::string_view t) { out += t; },
                [](std::string_view) {}, crowd);
            EXPECT_EQ(out.rfind(line, 0) == 0, simulated && !asCsv) << out.substr(0, 200);
        }
        std::string page;
        writeCard(
            "card.journal", journal, settings, model, [&](std::string_view t) { page += t; }, [](std::string_view) {},
            crowd);
        EXPECT_EQ(page.rfind(line, 0) == 0, simulated) << page.substr(0, 200);
    }
}

// The library's second stage gives the combined chance of a race whose
// every horse is on the tote board, and the edge is taken from it; a race
// off the board has none.
TEST(OddsMode, TheCombinedChanceWhereTheToteHasEveryHorse) {
    const OddsModel model = libraryModel(library());
    ASSERT_TRUE(model.secondStage);
    const std::string journal = journalOf(test::twoRaces);
    test::FakeSettingsFile settings;
    const auto csvOf = [&](const CardPublic& crowd) {
        std::string out;
        writeOdds(
            "card.journal", journal, settings, model, true, [&](std::string_view t) { out += t; },
            [](std::string_view) {}, crowd);
        return readCsv(out).records;
    };
    std::string board = "race,horse,odds\r\n";
    for (const CsvRecord& row : csvOf({})) {
        if (row.fields[2] == "3") board += "3," + csvField(row.fields[3]) + ",4-1\r\n";
    }
    const std::vector<ToteLine> tote = *readToteBoard(board);
    CardPublic crowd;
    crowd.tote = &tote;
    const std::vector<CsvRecord> rows = csvOf(crowd);
    ASSERT_GT(rows.size(), 1U);
    const std::vector<std::string>& head = rows[0].fields;
    const auto column = [&](std::string_view name) {
        return static_cast<std::size_t>(std::find(head.begin(), head.end(), name) - head.begin());
    };
    double total = 0;
    int differ = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const std::vector<std::string>& f = rows[r].fields;
        if (f[2] != "3") {
            EXPECT_EQ(f[column("combined_pct")], "");
            continue;
        }
        const double combined = std::stod(f[column("combined_pct")]);
        total += combined;
        differ += f[column("combined_pct")] != f[column("chance_pct")];
        // All at 4-1: the edge is 5 x the combined chance less 1.
        EXPECT_NEAR(std::stod(f[column("edge")]), 5 * combined / 100 - 1, 0.003) << f[3];
    }
    EXPECT_NEAR(total, 100, 0.5);
    EXPECT_GT(differ, 0);
}

// A tote file that names a horse the card has not refuses the odds line,
// naming the file and its line, and writes nothing.
TEST(OddsMode, ATotesLineOfNoHorseOfTheCardIsRefusedWithNothingWritten) {
    test::FakeSettingsFile settings;
    const std::vector<ToteLine> board = *readToteBoard("race,horse,odds\r\n3,NO SUCH HORSE,5-2\r\n");
    CardPublic crowd;
    crowd.toteFile = "tote.csv";
    crowd.tote = &board;
    Written w;
    w.status = writeOdds(
        "card.journal", journalOf(test::twoRaces), settings, libraryModel(library()), false,
        [&](std::string_view t) { w.out += t; }, [&](std::string_view t) { w.err += t; }, crowd);
    EXPECT_EQ(w.status, exitFailed);
    EXPECT_EQ(w.out, "");
    EXPECT_EQ(w.err, "zeltran: tote.csv: line 2: no rated horse NO SUCH HORSE in race 3 of the card\n");
}

TEST(ScopeText, TheFilterInWords) {
    StatsRequest request;
    EXPECT_EQ(scopeText(request), "every race");
    request.filter.track = "AQU";
    request.filter.length = RaceFilter::Length::routes;
    // The dates in full: a two-digit year was read in the 1900s.
    request.filter.since = static_cast<std::int32_t>(dayNumber("01/01/26"));
    EXPECT_EQ(scopeText(request), "AQU, routes, from 01/01/1926");
    request.filter.until = static_cast<std::int32_t>(dayNumber("06/30/2026"));
    EXPECT_EQ(scopeText(request), "AQU, routes, from 01/01/1926 to 06/30/2026");
    request.filter.since.reset();
    EXPECT_EQ(scopeText(request), "AQU, routes, to 06/30/2026");
}

TEST(StatsMode, TheFilterTakesItsRacesAndTheModelFollows) {
    StatsRequest request;
    request.filter.length = RaceFilter::Length::sprints;
    request.model = true;
    std::string out;
    writeStats(storedLibrary(), request, [&](std::string_view t) { out += t; });
    int sprints = 0;
    for (const StoredRace& r : library()) sprints += isSprint(r.race.card.distanceCode);
    EXPECT_EQ(
        out.rfind("What the figures have been worth: " + countText(sprints) + " races with results, sprints\n", 0), 0u)
        << out;
    EXPECT_NE(out.find("\nThe odds model: a conditional logit fitted on "), std::string::npos);
    EXPECT_NE(out.find("\nCalibration: "), std::string::npos);

    EXPECT_NE(out.find("\nThe public in the model: a second logit on "), std::string::npos);
    EXPECT_NE(out.find("\nTried on the newest fifth with final odds ("), std::string::npos);

    request.csv = true;
    request.model = false;
    std::string csv;
    writeStats(storedLibrary(), request, [&](std::string_view t) { csv += t; });
    EXPECT_EQ(csv.rfind("figure,rank,bracketed,", 0), 0u);
    EXPECT_EQ(csv.find("odds model"), std::string::npos);
}

// --stats --model --csv: the coefficients, the model's features by the
// names its table gives them, then the second stage's two terms.
TEST(StatsMode, TheModelsCsvIsItsCoefficientsAndTheSecondStages) {
    StatsRequest request;
    request.model = true;
    request.csv = true;
    std::string csv;
    writeStats(storedLibrary(), request, [&](std::string_view t) { csv += t; });
    const CsvRead read = readCsv(csv);
    ASSERT_FALSE(read.badLine);
    ASSERT_EQ(read.records.size(), 1 + featureCount + 2) << csv;
    EXPECT_EQ(read.records[0].fields, (std::vector<std::string>{"term", "coefficient", "std_error"}));
    EXPECT_EQ(read.records[1].fields[0], "PCR");
    EXPECT_EQ(read.records[featureCount].fields[0], "no Ability Time");
    const std::vector<std::string>& model = read.records[featureCount + 1].fields;
    const std::vector<std::string>& crowd = read.records[featureCount + 2].fields;
    EXPECT_EQ(model[0], "model");
    EXPECT_EQ(crowd[0], "public");
    // The simulated public tells little beyond the figures' truth.
    EXPECT_GT(std::stod(model[1]), 0.5);
    EXPECT_GT(std::stod(model[2]), 0);
    EXPECT_LT(std::stod(crowd[1]), std::stod(model[1]));
    EXPECT_EQ(csv.find('\n'), csv.find("\r\n") + 1);

    // Too few races: the header alone.
    const std::vector<StoredRace> few(library().begin(), library().begin() + 40);
    test::StoredLibrary small(few);
    std::string none;
    writeStats(small.library(), request, [&](std::string_view t) { none += t; });
    EXPECT_EQ(none, "term,coefficient,std_error\r\n");
}

TEST(OddsMode, EveryRaceOfTheCardByChance) {
    const std::string journal = journalOf(test::twoRaces);
    const Written w = odds(journal, library(), false);
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.err, "");
    EXPECT_EQ(w.out.rfind("Fair odds for BELMONT PARK 06/15/1994\nFair chance: the odds model fitted on 3", 0), 0u)
        << w.out;
    EXPECT_NE(w.out.find("\nRace 3 (6 furlongs)\n"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("\nRace 8 "), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("  LANTERN  "), std::string::npos) << w.out;

    const Written csv = odds(journal, library(), true);
    EXPECT_EQ(csv.out.rfind("track,date,race,horse,chance_pct,fair_odds,", 0), 0u);
    EXPECT_NE(csv.out.find("\r\nBELMONT PARK,06/15/94,3,"), std::string::npos) << csv.out;
}

TEST(OddsMode, NoOddsLineFromALibraryOfTooFewRaces) {
    const std::vector<StoredRace> few(library().begin(), library().begin() + 40);
    const Written w = odds(journalOf(test::twoRaces), few, false);
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.out.find("Fair odds"), std::string::npos);
    EXPECT_NE(w.out.find("No odds line yet: the model needs 100 races"), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("more are needed.\n"), std::string::npos);
    const Written csv = odds(journalOf(test::twoRaces), few, true);
    EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 1);  // the header alone
    EXPECT_NE(csv.err.find("No odds line yet"), std::string::npos);
}

TEST(OddsMode, AJournalThatStopsGivesItsRacesAndNamesTheLine) {
    std::string journal = journalOf(test::twoRaces);
    // The second race's first horse's name: the journal stops there.
    const std::size_t second = journal.find("race-number: 8");
    ASSERT_NE(second, std::string::npos);
    journal.insert(journal.find('\n', second) + 1, "nonsense\n");
    const Written w = odds(journal, library(), false);
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.out.find("\nRace 3 "), std::string::npos);
    EXPECT_EQ(w.out.find("\nRace 8 "), std::string::npos);
    EXPECT_EQ(w.err.rfind("zeltran: card.journal: line ", 0), 0u) << w.err;
}

// As --report says it: a journal whose last race never reached its
// results table gives the races before it, and says where it ends.
TEST(OddsMode, AJournalWhoseLastRaceIsUnfinishedSaysSo) {
    const std::string whole = journalOf(test::twoRaces);
    const std::size_t second = whole.find("race-number: 8");
    ASSERT_NE(second, std::string::npos);
    const std::string journal = whole.substr(0, whole.find('\n', second) + 1);
    const int lines = static_cast<int>(std::count(journal.begin(), journal.end(), '\n'));
    const std::string said = "zeltran: card.journal: line " + std::to_string(lines + 1) + ": the journal ends before ";
    for (const Written& w :
         {odds(journal, library(), false), odds(journal, library(), true), card(journal, library())}) {
        EXPECT_EQ(w.status, 0);
        EXPECT_EQ(w.err.rfind(said, 0), 0u) << w.err;
        EXPECT_EQ(std::count(w.err.begin(), w.err.end(), '\n'), 1) << w.err;
        EXPECT_TRUE(w.out.find("\nRace 3 ") != std::string::npos || w.out.find(",06/15/94,3,") != std::string::npos)
            << w.out;
        EXPECT_EQ(w.out.find("Race 8"), std::string::npos) << w.out;
    }
}

// A journal with no finished race has nothing to give odds for: an error,
// and no lone header line.
TEST(OddsMode, AJournalWithNoFinishedRaceIsAnError) {
    const std::string whole = journalOf(test::twoRaces);
    const std::size_t first = whole.find("race-number: 3");
    ASSERT_NE(first, std::string::npos);
    const std::string journal = whole.substr(0, whole.find('\n', first) + 1);
    for (const Written& w :
         {odds(journal, library(), false), odds(journal, library(), true), card(journal, library())}) {
        EXPECT_EQ(w.status, 1);
        EXPECT_EQ(w.out, "");
        EXPECT_NE(w.err.find("zeltran: card.journal: line "), std::string::npos) << w.err;
        EXPECT_NE(w.err.find("\nzeltran: card.journal: no race of this journal reached its results table\n"),
                  std::string::npos)
            << w.err;
    }
    // Nothing but its header: the same.
    const Written empty = odds(journalHeader(), library(), true);
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.out, "");
}

TEST(CardMode, APageForTheCard) {
    const Written w = card(journalOf(test::twoRaces), library());
    EXPECT_EQ(w.status, 0);
    EXPECT_EQ(w.out.rfind("Card overview: BELMONT PARK 06/15/1994, 2 races\n", 0), 0u) << w.out;
    EXPECT_NE(w.out.find("\n  By chance:     "), std::string::npos) << w.out;
    EXPECT_NE(w.out.find("\nEarly speed: ranked 1 to 3 by ESI"), std::string::npos);
}

}  // namespace
}  // namespace zeltran
