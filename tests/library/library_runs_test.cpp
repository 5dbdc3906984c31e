// Cards typed on the scripted devices and journals imported, into a card
// library on a real SQLite file: what goes in is what --csv shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "feed/library_export.hpp"
#include "feed/library_import.hpp"
#include "feed/library_tap.hpp"
#include "journal/journal_format.hpp"
#include "library/library_fixtures.hpp"
#include "library/sqlite_card_library.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "support/file_size_limit.hpp"
#include "support/session.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using test::Session;

// The journal of the card, typed live with the library taking its races;
// what the tap could not store.
std::string typeCard(const std::vector<std::string>& answers, CardLibrary& library,
                     std::vector<std::string>* faults = nullptr) {
    Session s;
    scripted::JournalText file;
    LibraryTap tap(library, [] { return std::string("/state/card.journal"); });
    // As a new run on the terminal: the header goes with the first answer.
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &file);
    run.setJournalHeader([] { return journalHeader(); });
    run.observeJournal(tap, 0);
    s.keys.type(" ");  // the title screen's key
    for (const std::string& a : answers) s.answer(a);
    EXPECT_TRUE(s.run([&] {
        run.run([&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
            tap.raceRated(card, table, ratedCount);
        });
    }));
    if (faults != nullptr) {
        *faults = tap.faults();
    } else {
        EXPECT_EQ(tap.faults(), std::vector<std::string>{});
    }
    return file.text;
}

std::string csvOf(const std::string& journal) {
    test::FakeSettingsFile settings;
    std::string out;
    writeBatch(
        BatchKind::csv, "card.journal", journal, settings, [&](std::string_view t) { out += t; },
        [](std::string_view) {});
    return out;
}

// The export less its six result cells, AvgClass exact and the morning line, which is what --csv shows.
std::string withoutResults(const std::string& exported) {
    std::istringstream lines(exported);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        for (int cell = 0; cell < 10; ++cell) line.erase(line.rfind(','));
        kept += line.ends_with('\r') ? line + "\n" : line + "\r\n";
    }
    return kept;
}

std::string exported(CardLibrary& library) {
    std::string out;
    exportLibrary(library, [&](std::string_view t) { out += t; });
    return out;
}

// The line of the journal holding `text`, counted from 1.
int lineOf(const std::string& journal, const std::string& text, std::size_t from = 0) {
    const std::size_t at = journal.find(text, from);
    EXPECT_NE(at, std::string::npos) << text;
    return static_cast<int>(std::count(journal.begin(), journal.begin() + static_cast<long>(at), '\n')) + 1;
}

JournalImport import(const std::string& journal, CardLibrary& library) {
    test::FakeSettingsFile settings;
    return importJournal(journal, "/state/card.journal", settings, library);
}

TEST(LibraryRuns, ACardRunLiveLandsInTheLibraryWithTheFiguresOfItsReport) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    const std::string journal = typeCard(test::twoRaces, library);
    const std::string csv = csvOf(journal);
    const std::string all = exported(library);
    EXPECT_EQ(withoutResults(all), csv);
    EXPECT_EQ(all.substr(0, all.find('\n') + 1), libraryCsvHeader());
    EXPECT_NE(libraryCsvHeader().find(
                  ",comments,finish,scratched,starters,win_payoff,place_payoff,show_payoff,AvgClass exact,morning_line,"
                  "final_odds,simulated\r\n"),
              std::string::npos);

    // Each race with the journal lines of its answers: its race number to
    // the last answer before its results table.
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 2u);
    const std::size_t second = journal.find("race-number: 8");
    for (const auto& [race, from, number] : {std::tuple{races[0].race, std::size_t{0}, "race-number: 3"},
                                             std::tuple{races[1].race, second, "race-number: 8"}}) {
        EXPECT_EQ(race.journal, "/state/card.journal");
        EXPECT_EQ(race.firstLine, lineOf(journal, number));
        const std::size_t table = journal.find("hard-copy:", from);
        EXPECT_EQ(race.lastLine, lineOf(journal, "another-horse: n", table - 20));
        EXPECT_EQ(race.lastLine + 1, lineOf(journal, "hard-copy:", from));
    }
}

TEST(LibraryRuns, ImportingTheSameJournalAgainReplacesItsRacesAndKeepsTheirResults) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    const std::string journal = typeCard(test::twoRaces, library);
    const std::string live = exported(library);
    const std::vector<StoredRace> typed = library.races();

    test::TempDir other;
    SqliteCardLibrary imported(other.path() / "cards.sqlite");
    const JournalImport first = import(journal, imported);
    EXPECT_EQ(importCounts(first), "2 races added, 0 replaced, 0 unfinished");
    EXPECT_EQ(first.refusal, std::nullopt);
    // The same races and lines as the live run stored.
    EXPECT_EQ(exported(imported), live);
    ASSERT_EQ(imported.races().size(), 2u);
    EXPECT_EQ(imported.races()[1].race.firstLine, typed[1].race.firstLine);
    EXPECT_EQ(imported.races()[1].race.lastLine, typed[1].race.lastLine);

    const RaceResults results{8, {{1, 2, false, std::nullopt, 480, 300}, {2, std::nullopt, true, {}, {}, {}}}};
    imported.storeResults({{keyOf(imported.races()[0].race.card), results}});
    EXPECT_EQ(importCounts(import(journal, imported)), "0 races added, 2 replaced, 0 unfinished");
    EXPECT_EQ(imported.races()[0].results, results);
    EXPECT_EQ(imported.races()[1].results, std::nullopt);
    EXPECT_NE(exported(imported).find(",2,no,8,,4.80,3.00,"), std::string::npos) << exported(imported);
    EXPECT_NE(exported(imported).find(",,yes,8,,,,"), std::string::npos) << exported(imported);
}

TEST(LibraryRuns, AnEditedJournalReplacesTheRace) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    const std::string journal = typeCard(test::twoRaces, library);
    // A name mended in the journal, a figure typed otherwise.
    std::string edited = test::replaced(journal, "Old Timer", "Old-Timer");
    edited = test::replaced(edited, "finish-total: 14", "finish-total: 12");
    ASSERT_NE(csvOf(edited), csvOf(journal));
    EXPECT_EQ(importCounts(import(edited, library)), "0 races added, 2 replaced, 0 unfinished");
    EXPECT_EQ(withoutResults(exported(library)), csvOf(edited));
    EXPECT_NE(exported(library).find("OLD-TIMER"), std::string::npos);
}

}  // namespace
}  // namespace zeltran

namespace zeltran {
namespace {

TEST(LibraryRuns, RacesAJournalEndsInsideAreCountedUnfinished) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    const std::string journal = typeCard(test::twoRaces, library);
    test::TempDir other;
    SqliteCardLibrary imported(other.path() / "cards.sqlite");

    // Cut in the second race: a run that was stopped.
    const std::string cut = journal.substr(0, journal.rfind('\n', journal.find("Fader")) + 1);
    JournalImport stopped = import(cut, imported);
    EXPECT_EQ(importCounts(stopped), "1 race added, 0 replaced, 1 unfinished");
    EXPECT_EQ(stopped.refusal, std::nullopt);

    // An answer to another question: what comes before it still goes in.
    const std::string misfit = test::replaced(journal, "race-number: 8", "race-length: 8");
    JournalImport mismatched = import(misfit, imported);
    EXPECT_EQ(importCounts(mismatched), "0 races added, 1 replaced, 0 unfinished");
    ASSERT_TRUE(mismatched.refusal);
    EXPECT_EQ(mismatched.refusal->rfind("line " + std::to_string(lineOf(misfit, "race-length: 8")) +
                                            ": expected an answer to the question \"race-number\"",
                                        0),
              0u)
        << *mismatched.refusal;

    // Ended by the general failure: the race it was in is unfinished.
    const std::string failing = test::replaced(journal, "field-horses: 27", "field-horses: 3");
    EXPECT_EQ(importCounts(import(failing, imported)), "0 races added, 1 replaced, 1 unfinished")
        << "Fader's fields as many as his races end the run";
}

TEST(LibraryRuns, AResumedRunStoresTheRaceItFinishesNotTheOnesItReplays) {
    test::TempDir dir;
    SqliteCardLibrary whole(dir.path() / "whole.sqlite");
    const std::string journal = typeCard(test::twoRaces, whole);
    // The first run stopped in the second race, its first race stored.
    const std::string kept = journal.substr(0, journal.find("\n", journal.find("Fader")) + 1);
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    import(kept, library);
    library.storeResults({{keyOf(library.races()[0].race.card), RaceResults{6, {}}}});

    Session s;
    scripted::JournalText file;
    file.text = kept;
    LibraryTap tap(library, [] { return std::string("/state/card.journal"); });
    const JournalRead read = readJournal(kept);
    tap.replays(read, SIZE_MAX);
    const int lines = static_cast<int>(std::count(kept.begin(), kept.end(), '\n'));
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &file, read);
    run.observeJournal(tap, lines);
    const std::size_t typed = read.entries.size();
    for (std::size_t i = typed; i < test::twoRaces.size(); ++i) s.answer(test::twoRaces[i]);
    ASSERT_TRUE(s.run([&] {
        run.run([&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
            tap.raceRated(card, table, ratedCount);
        });
    }));
    ASSERT_EQ(file.text, journal);
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 2u);
    EXPECT_EQ(races[0].results, (RaceResults{6, {}})) << "the replayed race was not stored again";
    EXPECT_EQ(withoutResults(exported(library)), withoutResults(exported(whole)));
    const std::vector<StoredRace> typedRaces = whole.races();
    EXPECT_EQ(races[1].race.horses, typedRaces[1].race.horses);
    EXPECT_EQ(races[1].race.firstLine, typedRaces[1].race.firstLine);
    EXPECT_EQ(races[1].race.lastLine, typedRaces[1].race.lastLine);
}

}  // namespace
}  // namespace zeltran

namespace zeltran {
namespace {

// The answers of the two races with a horse of the first left out, as a
// journal mended to drop it is.
std::vector<std::string> withoutRouter() {
    std::vector<std::string> answers = test::twoRaces;
    const auto router = std::find(answers.begin(), answers.end(), "Router");
    answers.erase(router, std::find(router, answers.end(), "Old Timer"));
    return answers;
}

// A journal mended to drop a horse and imported again: every other result
// stays on its horse by name, the dropped horse's is kept aside with a
// line saying so, and it comes back with the horse.
TEST(LibraryRuns, AMendedJournalLeavesEachResultOnItsHorse) {
    test::TempDir dir;
    SqliteCardLibrary scratch(dir.path() / "scratch.sqlite");
    const std::string journal = typeCard(test::twoRaces, scratch);
    const std::string mended = typeCard(withoutRouter(), scratch);
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    import(journal, library);
    const RaceKey race3 = keyOf(library.races()[0].race.card);
    // LANTERN 2nd, ROUTER 1st, OLD TIMER 3rd.
    library.storeResults(
        {{race3,
          RaceResults{6, {{1, 2, false, {}, 480, 300}, {2, 1, false, 1240, 620, 400}, {3, 3, false, {}, {}, 280}}}}});

    const JournalImport dropped = import(mended, library);
    EXPECT_EQ(importCounts(dropped), "0 races added, 2 replaced, 0 unfinished");
    EXPECT_EQ(dropped.keptAside,
              std::vector<std::string>{"race 3: the result of ROUTER is kept aside: no such horse now"});
    const StoredRace without = library.races()[0];
    ASSERT_EQ(without.race.horses.size(), 2u);
    EXPECT_EQ(without.race.horses[1].row.name, "OLD TIMER");
    EXPECT_EQ(without.results, (RaceResults{6, {{1, 2, false, {}, 480, 300}, {2, 3, false, {}, {}, 280}}}));
    EXPECT_NE(exported(library).find("OLD TIMER"), std::string::npos);
    EXPECT_NE(exported(library).find(",3,no,6,,,2.80,"), std::string::npos) << exported(library);

    // The horse back in the journal: its result with it.
    const JournalImport back = import(journal, library);
    EXPECT_EQ(back.keptAside, std::vector<std::string>{});
    EXPECT_EQ(
        library.races()[0].results,
        (RaceResults{6, {{1, 2, false, {}, 480, 300}, {2, 1, false, 1240, 620, 400}, {3, 3, false, {}, {}, 280}}}));
}

// A live run that stores a race without a horse whose result the library
// holds tells it with the others of the library's notices, at the end.
TEST(LibraryRuns, ALiveRunThatDropsAHorseSaysItsResultIsKeptAside) {
    test::TempDir dir;
    SqliteCardLibrary library(dir.path() / "cards.sqlite");
    typeCard(test::twoRaces, library);
    library.storeResults({{keyOf(library.races()[0].race.card), RaceResults{3, {{2, 1, false, 500, 300, 220}}}}});
    Session s;
    scripted::JournalText file;
    LibraryTap tap(library, [] { return std::string(); });
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &file);
    s.keys.type(" ");
    for (const std::string& a : withoutRouter()) s.answer(a);
    ASSERT_TRUE(s.run([&] {
        run.run([&](const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
            tap.raceRated(card, table, ratedCount);
        });
    }));
    EXPECT_EQ(tap.faults(), std::vector<std::string>{});
    EXPECT_EQ(tap.keptAside(),
              std::vector<std::string>{"race 3: the result of ROUTER is kept aside: no such horse now"});
}

// A card on which race 3 was handicapped twice: the later one is the race,
// and importing the journal again leaves every row as it was.
TEST(LibraryRuns, AJournalThatRedoesARaceImportedAgainLeavesTheLibraryAsItWas) {
    test::TempDir dir;
    SqliteCardLibrary scratch(dir.path() / "scratch.sqlite");
    std::vector<std::string> redone = test::twoRaces;
    *std::find(redone.begin(), redone.end(), "8") = "3";  // the second race's number
    const std::string journal = typeCard(redone, scratch);
    EXPECT_EQ(scratch.races().size(), 1u);

    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    EXPECT_EQ(importCounts(import(journal, library)), "1 race added, 0 replaced, 0 unfinished");
    const std::vector<StoredRace> races = library.races();
    ASSERT_EQ(races.size(), 1u);
    EXPECT_EQ(races[0].race.horses, scratch.races()[0].race.horses);
    EXPECT_EQ(races[0].race.horses.size(), 4u);
    EXPECT_EQ(races[0].race.firstLine, scratch.races()[0].race.firstLine);
    // Every horse's result, the fourth's too, which the first version of
    // the race had no horse for.
    const RaceResults results{9,
                              {{1, 4, false, {}, {}, {}},
                               {2, 2, false, {}, 500, 320},
                               {3, 3, false, {}, {}, 300},
                               {4, 1, false, 1820, 900, 540}}};
    library.storeResults({{keyOf(races[0].race.card), results}});
    const std::string before = test::libraryRows(file);

    EXPECT_EQ(importCounts(import(journal, library)), "0 races added, 1 replaced, 0 unfinished");
    EXPECT_EQ(test::libraryRows(file), before);
    EXPECT_EQ(library.races()[0].results, results);
}

// A live run whose races the library cannot take goes on; at its end one
// line says why, and how many of its races that kept out.
TEST(LibraryRuns, ARunWhoseRacesCannotBeStoredSaysHowManyOnce) {
    test::TempDir dir;
    const fs::path file = dir.path() / "cards.sqlite";
    SqliteCardLibrary library(file);
    library.store(test::sampleRace(1));
    std::vector<std::string> faults;
    {
        const test::FileSizeLimit limit(fs::file_size(file.string() + "-wal"));
        typeCard(test::twoRaces, library, &faults);
    }
    EXPECT_EQ(faults, std::vector<std::string>{file.string() +
                                               ": the card library could not be written (is the disk full?); 2 races "
                                               "of this run were not stored"});
    EXPECT_EQ(library.races().size(), 1u);
}

}  // namespace
}  // namespace zeltran
