// The journal a resume picks when none is named, and the journals it
// refuses outright.
#include "replay/resume_choice.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/journaled_run.hpp"
#include "replay/resume_plan.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;

const JournalHeader here{"/home/ann/cards", {SettingsFileState::missing, {}}};
const JournalHeader elsewhere{"/home/bob", {SettingsFileState::missing, {}}};

// One race of two horses through the journaled run, then the farewell.
std::string finishedJournal() {
    test::Answers answers = {"belmont", "06/15/94", "3", "3"};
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

struct Folder {
    std::vector<fs::path> newestFirst;
    std::map<fs::path, std::string> bytes;  // none: cannot be read
    std::set<fs::path> held;
    std::vector<fs::path> read;

    void add(const std::string& name, std::optional<std::string> text, bool isHeld = false) {
        newestFirst.emplace_back(name);
        if (text) bytes[name] = *text;
        if (isHeld) held.insert(name);
    }
    std::optional<PickedJournal> pick() {
        scripted::FakeSettingsFile settings;
        return pickJournalToResume(
            newestFirst, here.folder, [this](const fs::path& p) { return held.count(p) > 0; },
            [this](const fs::path& p) -> std::optional<std::string> {
                read.push_back(p);
                const auto found = bytes.find(p);
                return found == bytes.end() ? std::nullopt : std::optional<std::string>(found->second);
            },
            settings);
    }
};

TEST(ResumeChoice, TheNewestUnfinishedJournalOfThisFolderThatNoRunHolds) {
    const std::string begun = journalHeader(here) + "track: belmont\n";
    const std::string whole = finishedJournal();
    Folder folder;
    folder.add("held.journal", begun, true);
    folder.add("unreadable.journal", std::nullopt);
    folder.add("finished.journal", whole);
    folder.add("no-answer.journal", journalHeader(here));
    folder.add("other-folder.journal", journalHeader(elsewhere) + "track: belmont\n");
    folder.add("version-1.journal", journalHeader() + "track: belmont\n");
    folder.add("cut-before-farewell.journal", whole.substr(0, whole.rfind("another-race: n\n")));
    folder.add("older.journal", begun);
    const std::optional<PickedJournal> picked = folder.pick();
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->path, "cut-before-farewell.journal");
    EXPECT_EQ(picked->bytes, whole.substr(0, whole.rfind("another-race: n\n")));
    EXPECT_GT(picked->replay.linesTaken, 0u);
    // A held journal is not read; none past the one picked.
    const std::vector<fs::path> read = {"unreadable.journal",   "finished.journal",  "no-answer.journal",
                                        "other-folder.journal", "version-1.journal", "cut-before-farewell.journal"};
    EXPECT_EQ(folder.read, read);

    Folder none;
    none.add("finished.journal", whole);
    none.add("held.journal", begun, true);
    EXPECT_FALSE(none.pick());
    EXPECT_FALSE(Folder{}.pick());
}

TEST(ResumeChoice, MessagesForNoJournalAndForOneThatCannotBeResumed) {
    EXPECT_EQ(noJournalToResume(std::string("/home/ann/.local/state/zeltran")),
              "no card journal to resume in /home/ann/.local/state/zeltran that was started in this folder "
              "(zeltran --journals lists them)");
    EXPECT_EQ(noJournalToResume(std::nullopt),
              "no card journal to resume in the state folder that was started in this folder "
              "(zeltran --journals lists them)");
    EXPECT_EQ(noJournalToResume(std::string("/tmp/\x1b[31m")).substr(0, 40),
              "no card journal to resume in /tmp/\\x1b[3");

    const std::string header = journalHeader(here);
    EXPECT_EQ(resumeRefusal(readJournal("Dear diary,\n")),
              "line 1 " + std::string(journalFaultText(readJournal("Dear diary,\n").stop->fault)));
    // A header cut inside: its answers would not read.
    const std::string cutHeader = header.substr(0, header.rfind('\n', header.size() - 2) + 1) + "track: belmont\n";
    EXPECT_TRUE(resumeRefusal(readJournal(cutHeader)));
    // A journal cut short, or with a line that does not read after its header, is replayed up to there.
    EXPECT_FALSE(resumeRefusal(readJournal(header + "track: belmont\nrace-date: 06/1")));
    EXPECT_FALSE(resumeRefusal(readJournal(header + "track: belmont\n\x01\n")));
    EXPECT_FALSE(resumeRefusal(readJournal(journalHeader() + "track: belmont\n\x01\n")));
    EXPECT_FALSE(resumeRefusal(readJournal(header + "track: belmont\n")));
}

// The resumed run counts the lines its journal holds from this text, not
// from the file read again: it must be what the file holds once mended.
TEST(ResumeChoice, TheJournalsTextOnceItsTailIsSetAside) {
    const std::string good = journalHeader(here) + "track: belmont\nrace-date: 06/15/94\n";
    scripted::FakeSettingsFile settings;
    const ResumePlan whole = planResume(readJournal(good), good, settings);
    EXPECT_FALSE(whole.stop);
    EXPECT_EQ(resumedJournalText(whole, good), good);

    const std::string bad = good + "race-number: 3\nfirst-call: 2\nrace-number: 4\n";
    const ResumePlan cut = planResume(readJournal(bad), bad, settings);
    ASSERT_TRUE(cut.stop && cut.stop->cut);
    const std::string mended = resumedJournalText(cut, bad);
    EXPECT_EQ(mended, bad.substr(0, *cut.stop->cut) + cut.tail);
    EXPECT_NE(mended, bad);
    EXPECT_EQ(mended.substr(0, good.size() + 15), good + "race-number: 3\n");
}

}  // namespace
}  // namespace zeltran
