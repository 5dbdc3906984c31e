// The settings a journal records: what a run read from ZELTRAN.CFG, kept
// in the journal's header and used by every replay of it, whatever the
// folder it is replayed in holds.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "replay/recorded_settings.hpp"
#include "replay/resume_plan.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"

namespace zeltran {
namespace {

using test::Answers;
using test::enabled;
using test::records;
using test::Session;

// Race 3 of two horses, a sprint, saved to card.zel; then the farewell.
Answers oneRace() {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    test::add(a, test::raceHorses(2));
    test::add(a, {"n", "y", "card", "n"});
    return a;
}

// The saved text is empty when the run ended before it wrote card.zel, so a test that compares two
// saved cards must first know that one of them is not empty.
struct TypedCard {
    std::string journal;
    std::string saved;
};

// Typed as the program runs a new card: ZELTRAN.CFG read once, recorded in
// the header, and the run reading what was recorded.
TypedCard typeCard(const std::optional<std::string>& folderBytes, const Answers& answers = oneRace()) {
    // The session's own settings file is left out of the devices on purpose: the run gets the
    // recorded settings, as a replay would, and folderBytes reach it only through recordSettings.
    Session s;
    const RecordedSettings recorded = recordSettings(folderBytes, false);
    RecordedSettingsFile settingsFile(recorded);
    scripted::JournalText store;
    // The header has to be in the store before the run starts, since the answers are appended
    // after it and readers expect it first.
    store.append(journalHeader({"/home/ann/cards", recorded}));
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, settingsFile}, &store);
    s.keys.type(" ");
    for (const std::string& answer : answers) s.answer(answer);
    try {
        // Answers that stop short make the script throw ScriptEnded. It is swallowed so that the
        // journal written up to that point can be returned, which is how the tests below get the
        // journal of an interrupted run.
        run.run();
    } catch (const test::ScriptEnded&) {}
    // The count guards the lookup, as at() throws for a card that was never saved.
    return {store.text, s.files.files.count("card.zel") ? s.files.files.at("card.zel") : std::string()};
}

// folderReads tells where the settings came from: 0 means that the folder's file was not consulted
// at all.
struct Batch {
    std::string out;
    int folderReads;
};

Batch batch(BatchKind kind, const std::string& journal, const std::optional<std::string>& folderBytes) {
    scripted::FakeSettingsFile folder;
    folder.bytes = folderBytes;
    Batch b;
    // The output arrives in pieces and is joined in order; what goes to the second callback is
    // dropped.
    writeBatch(
        kind, "card.journal", journal, folder, [&](std::string_view t) { b.out += t; }, [](std::string_view) {});
    b.folderReads = folder.reads;
    return b;
}

// The same answers under the first line of version 1, which records no settings.
std::string asVersionOne(const std::string& journal) {
    // The search includes the newline before the first entry, and the + 1 leaves that newline out,
    // so the kept part begins with "track: ". The journal must hold a track entry: without one,
    // npos + 1 is 0 and the whole text, old header included, would be kept.
    return journalHeader() + journal.substr(journal.find("\ntrack: ") + 1);
}

const std::string factors120and90 = enabled("120", "90", "0");

TEST(JournalSettings, AReplayGivesTheFiguresOfTheRunWhateverTheFolderHolds) {
    const TypedCard card = typeCard(factors120and90);
    // Without this, the comparisons below could pass on two empty strings.
    ASSERT_FALSE(card.saved.empty());
    // The text runs from the settings into the first entry, so it checks the order of the header's
    // lines too, and that nothing stands between settings-flag and track.
    ASSERT_NE(card.journal.find("\nsettings-file: read\nsprint-factor: 120\nroute-factor: 90\npause: 0\n"
                                "settings-flag: 1\ntrack: belmont\n"),
              std::string::npos)
        << card.journal;
    // A factor of -100 would end the run with the general failure.
    const std::optional<std::string> folders[] = {std::string(), enabled("80", "130", "5"), std::nullopt,
                                                  enabled("-100", "-100", "3")};
    // An empty file, other valid factors, an unreadable file and factors that break the run must
    // all leave the replay unchanged.
    for (const std::optional<std::string>& folder : folders) {
        const Batch report = batch(BatchKind::report, card.journal, folder);
        EXPECT_EQ(report.out, card.saved);
        EXPECT_EQ(report.folderReads, 0);
        const Batch explained = batch(BatchKind::explain, card.journal, folder);
        EXPECT_NE(explained.out.find("sprint factor 120, route factor 90, pause 0"), std::string::npos)
            << explained.out;
    }
    // Without its settings the same answers follow the folder's file, as before.
    const std::string one = asVersionOne(card.journal);
    EXPECT_EQ(batch(BatchKind::report, one, factors120and90).out, card.saved);
    const Batch standard = batch(BatchKind::report, one, std::string());
    EXPECT_EQ(standard.folderReads, 1);
    // This shows that the factors do change the saved card, so the equal reports in the loop above
    // are not equal merely because settings have no effect.
    EXPECT_NE(standard.out, card.saved);
    EXPECT_EQ(standard.out, typeCard(std::string()).saved);
}

TEST(JournalSettings, ANewRunReadsTheFileOnceAsItStartsAndItsJournalRecordsWhatWasRead) {
    Session s;
    s.settingsFile.bytes = factors120and90;
    RecordingSettingsFile settingsFile(s.settingsFile, [] { return false; });
    scripted::JournalText store;
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, settingsFile}, &store);
    // The header is built by a callback because recorded() has nothing to give until the run has
    // read the file; a header made here at once would come too early.
    run.setJournalHeader([&] { return journalHeader({"/home/ann/cards", settingsFile.recorded()}); });
    s.keys.type(" ");
    for (const std::string& answer : oneRace()) s.answer(answer);
    EXPECT_EQ(run.run(), RunEnd::farewell);
    EXPECT_EQ(s.settingsFile.reads, 1);
    const JournalRead read = readJournal(store.text);
    ASSERT_TRUE(read.header);
    EXPECT_EQ(read.header->settings, recordSettings(factors120and90, false));
    EXPECT_EQ(read.entries[0].key, "track");
    // typeCard feeds its run from recorded settings, this run read the folder's file itself, and
    // both must save the same card.
    EXPECT_EQ(s.files.files.at("card.zel"), typeCard(factors120and90).saved);
}

TEST(JournalSettings, WhatIsRecordedReadsBackAsTheFileWasRead) {
    std::string broken = records({"120", "90", "7", "1"});
    // The pause is the third record and starts at byte 256, after two records of 128 bytes. Its
    // two length bytes now give 65535.
    broken[256] = '\xff';  // the pause record claims more than it holds
    broken[257] = '\xff';
    // In the last case the literal is split because \x001 would be taken as one escape, and the
    // length 3 is given because the text holds a zero byte, where a plain C string would end.
    const struct {
        const char* name;
        std::optional<std::string> bytes;
    } cases[] = {
        {"cannot be read", std::nullopt},
        {"empty", std::string()},
        {"120, 90, wait for a key", enabled("120", "90", "99")},
        {"a pause out of range", enabled("100", "100", "99999")},
        {"a record longer than it can be", broken},
        {"not enabled", records({"120", "90", "7", "0"})},
        {"text that is no number", enabled("fast", "", "2.9")},
        {"three bytes", std::string("\x01\x00"
                                    "1",
                                    3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Through the journal's text and back.
        const JournalRead read = readJournal(journalHeader({"/tmp", recordSettings(c.bytes, false)}) + "track: x\n");
        ASSERT_TRUE(read.header);
        RecordedSettingsFile replayed(read.header->settings);
        const std::optional<std::string> again = replayed.read(settingsFileSize);
        // An unreadable file must come back as no value, not as an empty string, which is a
        // different state.
        ASSERT_EQ(again.has_value(), c.bytes.has_value());
        if (!c.bytes) continue;
        const SettingsRead original = parseSettings(*c.bytes);
        const SettingsRead recorded = parseSettings(*again);
        // The parsed settings are compared and not the bytes, since different bytes can stand for
        // the same settings.
        EXPECT_EQ(recorded.settings, original.settings);
        EXPECT_EQ(recorded.pauseOutOfRange, original.pauseOutOfRange);
    }
    // A missing file reads as an empty one, as the run that created it read it.
    RecordedSettingsFile missing(recordSettings(std::string(), true));
    EXPECT_EQ(missing.read(settingsFileSize), std::string());
    EXPECT_EQ(missing.recorded().file, SettingsFileState::missing);
}

TEST(JournalSettings, AResumeGoesOnWithTheJournalsSettingsAndSaysWhenTheFolderHoldsOthers) {
    const Answers whole = oneRace();
    const TypedCard uninterrupted = typeCard(factors120and90, whole);
    // This must stay below the number of answers, so that the first run is cut off and some are
    // left for the resumed one.
    const std::size_t stop = 20;
    const TypedCard first = typeCard(factors120and90, Answers(whole.begin(), whole.begin() + stop));
    const struct {
        std::optional<std::string> folder;
        bool noticed;
    } cases[] = {
        {factors120and90, false},
        {records({"120", "90", "0", "1"}), false},  // the same settings in other bytes
        {std::string(), true},
        {enabled("-100", "-100", "3"), true},  // would end the run with the general failure
    };
    for (const auto& c : cases) {
        scripted::FakeSettingsFile folder;
        folder.bytes = c.folder;
        const JournalRead read = readJournal(first.journal);
        const ResumePlan plan = planResume(read, first.journal, folder);
        EXPECT_FALSE(plan.stop) << plan.notice.front();
        std::string notice;
        for (const std::string& line : plan.notice) notice += line + "\n";
        // Both directions are checked: the notice must appear for other settings and must be
        // absent for equal ones, even when their bytes differ.
        EXPECT_EQ(
            notice.find("ZELTRAN.CFG in this folder holds other settings than the journal's.") != std::string::npos,
            c.noticed)
            << notice;
        if (c.noticed) {
            EXPECT_NE(notice.find("sprint factor 120, route factor 90, pause 0."), std::string::npos) << notice;
        }

        Session s;
        // The folder's file is set but not handed to the run, which reads the journal's settings
        // through recorded.
        s.settingsFile.bytes = c.folder;
        RecordedSettingsFile recorded(read.header->settings);
        scripted::JournalText store;
        // The resumed run goes on writing into the interrupted journal. The final comparison with
        // the uninterrupted one would fail if replayed answers were written a second time.
        store.text = first.journal;
        JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, recorded}, &store, read,
                         plan.replayLimit);
        run.setResumeNotice(plan.notice);
        // Only the answers from index 20 on are typed; the earlier ones come from the journal.
        for (std::size_t i = stop; i < whole.size(); ++i) s.answer(whole[i]);
        EXPECT_EQ(run.run(), RunEnd::farewell);
        EXPECT_EQ(s.files.files.at("card.zel"), uninterrupted.saved);
        EXPECT_EQ(store.text, uninterrupted.journal);
    }
}

TEST(JournalSettings, AVersionOneJournalFailingUnderTheFolderSettingsIsToldSoTruly) {
    const Answers whole = oneRace();
    const std::string one = asVersionOne(typeCard(std::string(), Answers(whole.begin(), whole.begin() + 20)).journal);
    const auto notice = [&](const std::optional<std::string>& folderBytes) {
        scripted::FakeSettingsFile folder;
        folder.bytes = folderBytes;
        std::string text;
        // Wrapped lines joined again.
        for (const std::string& line : planResume(readJournal(one), one, folder).notice) text += line + " ";
        return text;
    };
    // A factor of -100 divides by zero at the first horse's totals.
    const std::string failed = notice(enabled("-100", "-100", "0"));
    EXPECT_NE(failed.find("ends the run with the general failure under the settings of ZELTRAN.CFG"), std::string::npos)
        << failed;
    EXPECT_NE(failed.find("its first run had other settings, which a journal of version 1 does not record."),
              std::string::npos)
        << failed;
    // An empty file gives the settings this journal was typed under, so the replay succeeds and
    // there is nothing to tell.
    EXPECT_EQ(notice(std::string()), "");

    // A journal whose run did end so is told as before.
    const Answers broke = {"belmont", "06/15/94", "3", "3", "Broke", "5", "5", "1", "1", "0", "0", "y"};
    const std::string ended = asVersionOne(typeCard(std::string(), broke).journal);
    scripted::FakeSettingsFile folder;
    const ResumePlan plan = planResume(readJournal(ended), ended, folder);
    // An empty notice has to stop the test here, because front() on an empty vector is undefined.
    ASSERT_FALSE(plan.notice.empty());
    EXPECT_EQ(plan.notice.front(), "Line 15 of the journal ended the run with the general failure.");
}

}  // namespace
}  // namespace zeltran
