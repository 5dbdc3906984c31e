// A journal in brief, and the list --journals prints: what each journal's
// run came to, within 80 columns, with odd bytes shown escaped.
#include "replay/journal_summary.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/journaled_run.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Answers;

const JournalHeader here{"/home/ann/cards", {SettingsFileState::missing, {}}};

JournalSummary summaryOf(const std::string& text) {
    scripted::FakeSettingsFile folder;
    return summarizeJournal(readJournal(text), folder);
}

// One race of two horses, typed through the journaled run, then the farewell.
std::string typedJournal() {
    Answers answers = {"belmont", "06/15/94", "3", "3"};
    test::add(answers, test::raceHorses(2));
    test::add(answers, {"n", "n", "n"});
    test::Session s;
    scripted::JournalText store;
    store.append(journalHeader(here));
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");
    for (const std::string& answer : answers) s.answer(answer);
    EXPECT_EQ(run.run(), RunEnd::farewell);
    return store.text;
}

TEST(JournalSummary, TellsTheCardTheRacesShownAndWhetherTheRunCameToItsEnd) {
    // The track asked again after a refused answer, the date after a bad one.
    const std::string start = journalHeader(here) +
                              "track: \"bel, mont\"\ntrack: aqueduct\nrace-date: 13/45/94\n"
                              "race-date: 06/15/94\nrace-number: 3\n";
    const JournalSummary begun = summaryOf(start);
    EXPECT_TRUE(begun.readable);
    EXPECT_TRUE(begun.hasAnswers);
    EXPECT_EQ(begun.folder, "/home/ann/cards");
    EXPECT_EQ(begun.track, "AQUEDUCT");
    EXPECT_EQ(begun.date, "06/15/94");
    EXPECT_EQ(begun.races, 0);
    EXPECT_FALSE(begun.finished);

    const std::string whole = typedJournal();
    const JournalSummary ended = summaryOf(whole);
    EXPECT_EQ(ended.track, "BELMONT");
    EXPECT_EQ(ended.races, 1);
    EXPECT_TRUE(ended.finished);
    const JournalSummary stopped = summaryOf(whole.substr(0, whole.rfind("another-race: n\n")));
    EXPECT_EQ(stopped.races, 1);
    EXPECT_FALSE(stopped.finished);

    const JournalSummary one = summaryOf(journalHeader() + "track: belmont\n");
    EXPECT_TRUE(one.readable);
    EXPECT_FALSE(one.folder);
    EXPECT_FALSE(summaryOf(journalHeader(here)).hasAnswers);
    EXPECT_FALSE(summaryOf("Dear diary,\n").readable);
    EXPECT_FALSE(summaryOf(std::string(journalFormatLine2) + "\ntrack: belmont\n").readable);
}

ListedJournal listed(std::string name, std::optional<std::string> folder, std::string track, int races, bool finished,
                     bool inUse = false) {
    JournalSummary s;
    s.readable = s.hasAnswers = true;
    s.folder = std::move(folder);
    s.track = std::move(track);
    s.date = "06/15/94";
    s.races = races;
    s.finished = finished;
    return {std::move(name), s, inUse};
}

TEST(JournalListing, TwoLinesAJournalNewestFirstAsGiven) {
    JournalSummary unread;
    JournalSummary empty;
    empty.readable = true;
    const std::vector<ListedJournal> journals = {
        listed("2026-12-21_07-30-12.journal", "/home/ann/cards", "BELMONT", 2, false, true),
        listed("2026-12-20_19-02-00-2.journal", "/home/bob", "AQUEDUCT", 1, true),
        listed("old.journal", std::nullopt, "SARATOGA", 0, false),
        {"2026-12-19_10-00-00.journal", empty, false},
        {"notes.journal", unread, false},
    };
    EXPECT_EQ(journalListing("/home/ann/.local/state/zeltran", journals),
              "Card journals in /home/ann/.local/state/zeltran,\n"
              "the one written to last first:\n"
              "\n"
              "2026-12-21_07-30-12.journal  BELMONT 06/15/94, 2 races, not finished, in use\n"
              "    started 2026-12-21 07:30:12 in /home/ann/cards\n"
              "2026-12-20_19-02-00-2.journal  AQUEDUCT 06/15/94, 1 race, finished\n"
              "    started 2026-12-20 19:02:00 in /home/bob\n"
              "old.journal  SARATOGA 06/15/94, 0 races, not finished\n"
              "    Folder not recorded (version 1)\n"
              "2026-12-19_10-00-00.journal  no answer yet\n"
              "    started 2026-12-19 10:00:00, folder not recorded (version 1)\n"
              "notes.journal  not a card journal this program reads\n");
    EXPECT_EQ(journalListing("/tmp/none", {}), "No card journals in /tmp/none.\n");
}

TEST(JournalListing, LongNamesAreCutToEightyColumnsAndOddBytesAreEscaped) {
    const std::string longFolder = "/home/ann/" + std::string(120, 'f') + "/cards";
    const std::vector<ListedJournal> journals = {
        listed("2026-12-21_07-30-12.journal", longFolder, std::string(255, 'T'), 12, false, true),
        listed(std::string(100, 'n') + ".journal", "/tmp/\x1b[31mred\nline\xff", "BELMONT", 1, false),
    };
    const std::string text = journalListing("/state/\x1b]0;title\a" + longFolder, journals);
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        for (const char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
    }
    EXPECT_NE(text.find("TTT... 06/15/94, 12 races, not finished, in use\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" in ...ffff"), std::string::npos) << text;
    EXPECT_NE(text.find(" in /tmp/\\x1b[31mred\\x0aline\\xff\n"), std::string::npos) << text;
    EXPECT_EQ(printable("a\\b\tc"), "a\\\\b\\x09c");
}

}  // namespace
}  // namespace zeltran
