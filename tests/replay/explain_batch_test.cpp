// --explain on journals of typed cards: the explanation worked out by hand,
// the race the general failure stopped, and journals that do not fit, met
// as --report meets them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "replay/batch_modes.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

using test::journalOf;
using test::replaced;

const std::filesystem::path expected =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "explain" / "expected";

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
    for (std::size_t at = explained.find("\nHorse "); at != std::string::npos;
         at = explained.find("\nHorse ", at + 1)) {
        const std::size_t start = explained.find('\n', at + 1) + 3;  // the row, after its two blanks
        std::string row = explained.substr(start, explained.find('\n', start) - start);
        // The report puts two blanks before the comments, the screen one.
        if (row.size() > 61) row.insert(61, " ");
        EXPECT_NE(report.find("         " + row), std::string::npos) << row;
        ++rows;
    }
    EXPECT_EQ(rows, 7);
}

// Names and tracks as long as an answer can be, with and without blanks:
// every line of the explanation still fits 80 columns.
TEST(ExplainBatch, EveryLineFitsEightyColumnsWhateverTheNamesAndTrack) {
    std::mt19937 random(17);
    const std::vector<std::string> words = {"A", "LONG", "x", "-", "=", "+", "/", "  ", "DAN\"DASH\"", "O'NEIL"};
    const auto typed = [&] {
        std::string text;
        const std::size_t size = 1 + random() % 255;
        while (text.size() < size) {
            const std::size_t pick = random() % (words.size() + 1);
            // Now and then a run of letters longer than a line.
            text += pick == words.size() ? std::string(1 + random() % 120, 'W') : words[pick];
            if (random() % 3 != 0) text += ' ';
        }
        text.resize(size);
        if (text.back() == ' ') text.back() = 'E';
        if (text.front() == ' ') text.front() = 'S';
        return text;
    };
    std::vector<std::size_t> named;
    for (const char* name : {"belmont", "river lantern", "midnight rally", "sleepy hollow"})
        named.push_back(static_cast<std::size_t>(std::find(workedExample.begin(), workedExample.end(), name) -
                                                 workedExample.begin()));
    for (int card = 0; card < 12; ++card) {
        std::vector<std::string> answers = workedExample;
        for (const std::size_t at : named) answers.at(at) = typed();
        const Batch b = batch(BatchKind::explain, journalOf(answers));
        ASSERT_EQ(b.status, 0) << b.err;
        std::size_t start = 0;
        int horses = 0;
        while (start < b.out.size()) {
            const std::size_t end = b.out.find('\n', start);
            ASSERT_NE(end, std::string::npos);
            EXPECT_LE(end - start, 80u) << b.out.substr(start, end - start);
            if (b.out.compare(start, 6, "Horse ") == 0) ++horses;
            start = end + 1;
        }
        EXPECT_EQ(horses, 3) << b.out;
    }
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
