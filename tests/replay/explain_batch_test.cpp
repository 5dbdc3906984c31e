// --explain on journals of typed cards: the explanation worked out by hand,
// the race the general failure stopped, and journals that do not fit, met
// as --report meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "support/session.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

using test::replaced;
using test::Session;

const std::filesystem::path expected =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "explain" / "expected";

// The journal of a card typed answer by answer, as the program keeps it.
std::string journalOf(const std::vector<std::string>& answers) {
    Session s;
    scripted::JournalText store;
    store.append(journalHeader());
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");  // the title screen's key
    for (const std::string& a : answers) s.answer(a);
    EXPECT_TRUE(s.run([&] { run.run(); }));
    return store.text;
}

struct Batch {
    int status;
    std::string out;
    std::string err;
};

Batch batch(BatchKind kind, const std::string& journal) {
    test::FakeSettingsFile settings;
    Batch b;
    b.status = writeBatch(
        kind, "card.journal", journal, settings, [&](std::string_view t) { b.out += t; },
        [&](std::string_view t) { b.err += t; });
    return b;
}

::testing::AssertionResult matchesExpected(const std::string& text, const std::string& name) {
    const std::filesystem::path file = expected / (name + ".txt");
    if (std::filesystem::exists(file) && test::readFile(file) == text) return ::testing::AssertionSuccess();
    test::writeFile(expected / (name + ".actual.txt"), text);
    return ::testing::AssertionFailure() << "the explanation differs from " << file;
}

using test::twoRaces;
using test::workedExample;

TEST(ExplainBatch, TheWorkedExampleAsWorkedOutByHand) {
    const Batch b = batch(BatchKind::explain, journalOf(workedExample));
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.err, "");
    EXPECT_TRUE(matchesExpected(b.out, "worked_example"));
}

TEST(ExplainBatch, TwoRacesAsWorkedOutByHand) {
    const Batch b = batch(BatchKind::explain, journalOf(twoRaces));
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.err, "");
    EXPECT_TRUE(matchesExpected(b.out, "two_races"));
}

// The rows of the explanation are the rows of the report, horse by horse.
TEST(ExplainBatch, ItsRowsAreTheRowsOfTheReport) {
    const std::string journal = journalOf(twoRaces);
    const std::string report = batch(BatchKind::report, journal).out;
    const std::string explained = batch(BatchKind::explain, journal).out;
    int rows = 0;
    for (std::size_t at = explained.find("\nHorse "); at != std::string::npos; at = explained.find("\nHorse ", at + 1)) {
        const std::size_t start = explained.find('\n', at + 1) + 3;  // the row, after its two blanks
        std::string row = explained.substr(start, explained.find('\n', start) - start);
        // The report puts two blanks before the comments, the screen one.
        if (row.size() > 61) row.insert(61, " ");
        EXPECT_NE(report.find("         " + row), std::string::npos) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 7);
}

// Too few horses for the races in the second horse's totals: the division
// by zero ends the run, and the race is explained up to that horse.
TEST(ExplainBatch, TheRaceTheGeneralFailureStopped) {
    std::vector<std::string> answers(workedExample.begin(), workedExample.begin() + 38);
    for (const char* a : {"zero divisor", "5", "5", "1", "1", "1", "1", "y"}) answers.push_back(a);
    const Batch b = batch(BatchKind::explain, journalOf(answers));
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.err,
              "zeltran: card.journal: the run of this journal ended with the general failure; the race it was in is "
              "explained up to the horse that failed\n");
    EXPECT_NE(b.out.find("Horse 1: RIVER LANTERN\n"), std::string::npos);
    EXPECT_TRUE(b.out.ends_with("  \"You must have screwed up.  You'll have to start over...\"\n")) << b.out;
    EXPECT_EQ(b.out.find("Ranking"), std::string::npos);
}

// A journal that does not fit stops --explain with the message and status
// of --report, after the races before the bad line.
TEST(ExplainBatch, AJournalThatDoesNotFitIsMetAsReportMeetsIt) {
    const std::string journal = journalOf(twoRaces);
    const std::size_t secondRace = journal.find("race-number: 8\n");
    ASSERT_NE(secondRace, std::string::npos);
    // The title and race 3, up to the blank line before race 8.
    const std::string whole = batch(BatchKind::explain, journal).out;
    const std::string firstRaceOnly = whole.substr(0, whole.find("\n\n=====", whole.find("Ranking of race 3")) + 1);
    const std::vector<std::pair<const char*, std::string>> bad = {
        {"AnotherQuestionsKey", replaced(journal, "race-number: 8\n", "name: 8\n")},
        {"CutShort", journal.substr(0, secondRace + 13)},
        {"NotAJournal", "Dear diary,\n"},
        {"UnknownFormat", replaced(journal, "zeltran card journal 1", "zeltran card journal 7")},
    };
    for (const auto& [name, text] : bad) {
        const Batch report = batch(BatchKind::report, text);
        const Batch explained = batch(BatchKind::explain, text);
        EXPECT_EQ(explained.status, 1) << name;
        EXPECT_EQ(explained.status, report.status) << name;
        EXPECT_EQ(explained.err, report.err) << name;
        EXPECT_EQ(explained.out, report.out.empty() ? "" : firstRaceOnly) << name;
    }
}

}  // namespace
}  // namespace zeltran
