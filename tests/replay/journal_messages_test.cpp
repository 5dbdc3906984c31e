// The message a journal that does not fit gets, for the faults a hand edit
// or another editor brings: each names its true reason and its line.
#include <gtest/gtest.h>

#include <string>

#include "journal/journal_format.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Answers;
using test::replaced;

// One race of two horses, saved, then the farewell, as the program writes it.
std::string typedJournal() {
    Answers answers = {"belmont", "06/15/94", "3", "3"};
    test::add(answers, test::raceHorses(2));
    test::add(answers, {"n", "y", "card", "n"});
    test::Session s;
    scripted::JournalText store;
    store.append(journalHeader({"/home/ann/cards", {SettingsFileState::missing, {}}}));
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");
    for (const std::string& answer : answers) s.answer(answer);
    EXPECT_EQ(run.run(), RunEnd::farewell);
    return store.text;
}

int lineOf(const std::string& text, const std::string& line) {
    const std::size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

std::string reportError(const std::string& journal) {
    scripted::FakeSettingsFile settings;
    std::string err;
    writeBatch(
        BatchKind::report, "card.journal", journal, settings, [](std::string_view) {},
        [&](std::string_view t) { err += t; });
    return err;
}

TEST(JournalMessages, ARefusedAnswerIsNamedOnItsOwnLineWithWhy) {
    const std::string journal = typedJournal();
    const int races = lineOf(journal, "races-used: 5\n");
    const struct {
        const char* name;
        std::string from, to;
        std::string err;
    } cases[] = {
        {"not a number", "races-used: 5\n", "races-used: abc\n",
         "line " + std::to_string(races) +
             ": the answer \"abc\" to the question \"races-used\" was refused (it is not a number), and line " +
             std::to_string(races + 1) + " answers \"field-horses\" instead"},
        {"out of range", "races-used: 5\n", "races-used: 40000\n",
         "line " + std::to_string(races) +
             ": the answer \"40000\" to the question \"races-used\" was refused (it "
             "is a number out of range), and line " +
             std::to_string(races + 1) + " answers \"field-horses\" instead"},
        {"two items", "races-used: 5\n", "races-used: 5, 6\n",
         "line " + std::to_string(races) +
             ": the answer \"5, 6\" to the question \"races-used\" was refused (it "
             "holds more than one item), and line " +
             std::to_string(races + 1) + " answers \"field-horses\" instead"},
        // Refused by the dialogue's own check, which gives no reason here.
        {"a date that is none", "race-date: 06/15/94\n", "race-date: 13/45/94\n",
         "line 13: the answer \"13/45/94\" to the question \"race-date\" was refused, and line 14 answers "
         "\"race-number\" instead"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reportError(replaced(journal, c.from, c.to)), "zeltran: card.journal: " + c.err + "\n") << c.name;
    }
    // Refused and then answered again, as a run records a typo: no message.
    EXPECT_EQ(reportError(replaced(journal, "races-used: 5\n", "races-used: abc\nraces-used: 5\n")), "");
    // Another question's key where an answer that was taken stood is not a refusal.
    EXPECT_EQ(reportError(replaced(journal, "field-horses: 45\n", "finish-total: 45\n")),
              "zeltran: card.journal: line " + std::to_string(races + 1) +
                  ": expected an answer to the question \"field-horses\", found \"finish-total\"\n");
}

TEST(JournalMessages, AnotherEditorsLineEndsAndByteOrderMarkAreNamed) {
    const std::string journal = typedJournal();
    std::string crOnly = journal;
    std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
    EXPECT_EQ(reportError(crOnly),
              "zeltran: card.journal: line 1 has a carriage return that does not end it: the lines of a card "
              "journal end in LF or CR LF, not in CR alone; expected an answer to the question \"track\"\n");
    EXPECT_EQ(reportError("\xef\xbb\xbf" + journal),
              "zeltran: card.journal: line 1 starts with a UTF-8 byte order mark, which an editor put there: the "
              "card journal must start with its first line; expected an answer to the question \"track\"\n");
    // CR LF from an editor is read as LF.
    std::string crLf;
    for (const char c : journal) crLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(reportError(crLf), "");
}

}  // namespace
}  // namespace zeltran
