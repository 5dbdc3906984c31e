#include "journal/card_journal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "journal/journal_format.hpp"
#include "scripted/scripted_devices.hpp"

namespace zeltran {
namespace {

const std::string card = journalHeader() +
                         "track: belmont\n"
                         "# the date as typed\n"
                         "race-date: 12/19/26\n"
                         "printer-fault: 25\n"
                         "name: river lantern\n";

struct Replay {
    explicit Replay(const std::string& text, std::size_t limit = SIZE_MAX) : journal(&store, readJournal(text), limit) {
        journal.onReplayEnd([this](const ReplayEnd& e) { ends.push_back(e); });
    }
    scripted::JournalText store;
    CardJournal journal;
    std::vector<ReplayEnd> ends;
};

TEST(CardJournalTest, ReplaysAnswersInOrderThenHandsOverOnceAndRecordsWhatFollows) {
    Replay r(card);
    EXPECT_TRUE(r.journal.replaying());
    EXPECT_EQ(r.journal.replayed("track"), "belmont");
    EXPECT_EQ(r.journal.replayedFault(printerFaultKey), std::nullopt);  // the next line is an answer
    EXPECT_EQ(r.journal.replayed("race-date"), "12/19/26");
    EXPECT_EQ(r.journal.replayedFault(fileFaultKey), std::nullopt);
    EXPECT_EQ(r.journal.replayedFault(printerFaultKey), FaultCode{25});
    EXPECT_EQ(r.journal.replayed("name"), "river lantern");
    EXPECT_TRUE(r.ends.empty());

    EXPECT_EQ(r.journal.replayed("races-used"), std::nullopt);
    ASSERT_EQ(r.ends.size(), 1u);
    EXPECT_EQ(r.ends[0].kind, ReplayEnd::Kind::done);
    EXPECT_EQ(r.ends[0].expected, "races-used");
    EXPECT_EQ(r.ends[0].cut, std::nullopt);
    EXPECT_FALSE(r.journal.replaying());
    EXPECT_EQ(r.journal.replayed("races-used"), std::nullopt);
    EXPECT_EQ(r.journal.replayedFault(printerFaultKey), std::nullopt);
    EXPECT_EQ(r.ends.size(), 1u);

    // Replayed answers are in the file already; only new ones are added.
    EXPECT_EQ(r.store.text, "");
    r.journal.record("races-used", " 3");
    r.journal.recordFault(fileFaultKey, 61);
    EXPECT_EQ(r.store.text, "races-used: \" 3\"\nfile-fault: 61\n");
}

TEST(CardJournalTest, AnEmptyJournalIsLiveFromTheStart) {
    scripted::JournalText store;
    CardJournal journal(&store);
    EXPECT_FALSE(journal.replaying());
    EXPECT_EQ(journal.replayed("track"), std::nullopt);
    journal.record("track", "belmont");
    EXPECT_EQ(store.text, "track: belmont\n");
    CardJournal unrecorded(nullptr);
    unrecorded.record("track", "belmont");  // no journal: nothing to do
}

struct ToldLines : JournalObserver {
    void lineWritten(int line, std::string_view key) override { told.emplace_back(line, key); }
    std::vector<std::pair<int, std::string>> told;
};

// The line `number` of `text`, counted from 1.
std::string lineAt(const std::string& text, int number) {
    std::size_t at = 0;
    for (int line = 1; line < number; ++line) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
}

TEST(CardJournalTest, TellsItsObserverEachKeyedLineItWritesWithItsNumberInTheStore) {
    scripted::JournalText store;
    store.text = "zeltran card journal 1\n# kept\n";  // the two lines the store holds already
    CardJournal journal(&store);
    int headers = 0;
    journal.setHeader([&] {
        ++headers;
        return journalHeader();
    });
    ToldLines observer;
    journal.observe(observer, 2);
    journal.record("track", "SAR");
    journal.recordNote("a note");
    journal.recordFault(printerFaultKey, 25);
    journal.recordFinished(printedKey);
    journal.record("race-number", "3");
    EXPECT_EQ(headers, 1);

    const std::vector<std::string> keys = {"track", std::string(printerFaultKey), std::string(printedKey),
                                           "race-number"};
    ASSERT_EQ(observer.told.size(), keys.size());
    const std::string header = journalHeader();
    const int headerLines = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    EXPECT_EQ(observer.told[0].first, 2 + headerLines + 1) << "after the header written with it";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(observer.told[i].second, keys[i]);
        EXPECT_EQ(lineAt(store.text, observer.told[i].first).rfind(keys[i] + ": ", 0), 0u)
            << "line " << observer.told[i].first << " of\n"
            << store.text;
    }
    EXPECT_EQ(observer.told[1].first, observer.told[0].first + 2) << "the note between them is numbered";
}

TEST(CardJournalTest, ItsObserverIsToldOfNoLineReplayedAndOfNoneWithoutAStore) {
    Replay r(card);
    ToldLines observer;
    const int lines = static_cast<int>(std::count(card.begin(), card.end(), '\n'));
    r.journal.observe(observer, lines);
    EXPECT_EQ(r.journal.replayed("track"), "belmont");
    EXPECT_EQ(r.journal.replayed("race-date"), "12/19/26");
    EXPECT_TRUE(observer.told.empty());
    r.journal.replayedFault(printerFaultKey);
    r.journal.replayed("name");
    r.journal.replayed("races-used");  // the replay ends: the user types
    r.journal.record("races-used", "3");
    EXPECT_EQ(observer.told, (std::vector<std::pair<int, std::string>>{{lines + 1, "races-used"}}));

    CardJournal unrecorded(nullptr);
    ToldLines none;
    unrecorded.observe(none, 0);
    unrecorded.record("track", "belmont");
    EXPECT_TRUE(none.told.empty());
}

TEST(CardJournalTest, StopsAtALineThatDoesNotFitAndSaysWhereTheRestStarts) {
    struct Case {
        std::string text;
        std::size_t limit;
        ReplayEnd::Kind kind;
        int line;
        std::string found;
        std::string message;
    };
    const std::string head = "zeltran card journal 1\ntrack: belmont\n";
    const Case cases[] = {
        {head + "name: river lantern\n", SIZE_MAX, ReplayEnd::Kind::mismatch, 3, "name",
         "line 3: expected an answer to the question \"race-date\", found \"name\""},
        {head + "race-date 12/19/26\n", SIZE_MAX, ReplayEnd::Kind::badLine, 3, "",
         "line 3 does not start with a question key and a colon (\"key: answer\"); expected an answer to the "
         "question \"race-date\""},
        {head + "race-date: 12/1", SIZE_MAX, ReplayEnd::Kind::badLine, 3, "",
         "line 3 is cut short: the file ends inside it; expected an answer to the question \"race-date\""},
        {head + "race-date: 12/19/26\n", 1, ReplayEnd::Kind::held, 3, "",
         "line 3: not replayed; the question \"race-date\" is asked again"},
        {head, SIZE_MAX, ReplayEnd::Kind::done, 3, "", "line 3: the journal ends before the question \"race-date\""},
        {head + "# notes after the last answer\n\n", SIZE_MAX, ReplayEnd::Kind::done, 5, "",
         "line 5: the journal ends before the question \"race-date\""},
    };
    for (const Case& c : cases) {
        Replay r(c.text, c.limit);
        EXPECT_EQ(r.journal.replayed("track"), "belmont");
        EXPECT_EQ(r.journal.replayed("race-date"), std::nullopt);
        ASSERT_EQ(r.ends.size(), 1u) << c.message;
        const ReplayEnd& end = r.ends[0];
        EXPECT_EQ(end.kind, c.kind) << c.message;
        EXPECT_EQ(end.line, c.line) << c.message;
        EXPECT_EQ(end.found, c.found) << c.message;
        EXPECT_EQ(replayEndText(end), c.message);
        if (c.kind != ReplayEnd::Kind::done) {
            EXPECT_EQ(end.cut, head.size()) << c.message;
        }
    }
}

TEST(CardJournalTest, AFaultLineWithoutACodeIsLeftForTheNextQuestion) {
    Replay r("zeltran card journal 1\nprinter-fault: jammed\nname: x\n");
    EXPECT_EQ(r.journal.replayedFault(printerFaultKey), std::nullopt);
    EXPECT_EQ(r.journal.replayed("name"), std::nullopt);
    ASSERT_EQ(r.ends.size(), 1u);
    EXPECT_EQ(r.ends[0].kind, ReplayEnd::Kind::mismatch);
    EXPECT_EQ(r.ends[0].line, 2);
}

TEST(CardJournalTest, AFinishedLineIsTakenOnlyAsItIsWrittenAndOtherwiseLeftForTheNextQuestion) {
    Replay r("zeltran card journal 1\nhard-copy: y\nprinted: y\nfile-name: card\nsaved: no\n");
    EXPECT_EQ(r.journal.replayed("hard-copy"), "y");
    EXPECT_FALSE(r.journal.replayedFinished(savedKey));  // the next line is another deed's
    EXPECT_TRUE(r.journal.nextLineIs(printedKey));
    EXPECT_TRUE(r.journal.replayedFinished(printedKey));
    EXPECT_EQ(r.journal.replayed("file-name"), "card");
    EXPECT_TRUE(r.journal.nextLineIs(savedKey));
    EXPECT_FALSE(r.journal.replayedFinished(savedKey));
    EXPECT_FALSE(r.journal.endsHere());
    EXPECT_EQ(r.journal.replayed("another-race"), std::nullopt);
    ASSERT_EQ(r.ends.size(), 1u);
    EXPECT_EQ(r.ends[0].kind, ReplayEnd::Kind::mismatch);
    EXPECT_EQ(r.ends[0].found, "saved");
    EXPECT_EQ(r.ends[0].line, 5);

    // Written after the deed, as "key: y".
    r.journal.recordFinished(printedKey);
    EXPECT_EQ(r.store.text, "printed: y\n");
}

TEST(CardJournalTest, AJournalEndsHereOnlyWhenEveryLineIsTakenAndNoneWasBad) {
    const std::string head = "zeltran card journal 1\nfile-name: card\n";
    const struct {
        const char* name;
        std::string text;
        std::size_t limit;
        bool endsHere;
    } cases[] = {
        {"the last line taken", head, SIZE_MAX, true},
        {"a line left", head + "saved: y\n", SIZE_MAX, false},
        {"a note after it", head + "# a note\n", SIZE_MAX, true},
        {"a cut line after it", head + "saved:", SIZE_MAX, false},
        {"a bad line after it", head + "saved\n", SIZE_MAX, false},
        {"held at the next line", head, 1, false},
    };
    for (const auto& c : cases) {
        Replay r(c.text, c.limit);
        EXPECT_FALSE(r.journal.endsHere()) << c.name;
        EXPECT_EQ(r.journal.replayed("file-name"), "card") << c.name;
        EXPECT_EQ(r.journal.endsHere(), c.endsHere) << c.name;
    }

    // Ended there, the replay hands over as at a question with the deed's key.
    Replay r(head);
    EXPECT_EQ(r.journal.replayed("file-name"), "card");
    r.journal.endReplayAt(savedKey);
    EXPECT_FALSE(r.journal.replaying());
    EXPECT_FALSE(r.journal.endsHere());
    ASSERT_EQ(r.ends.size(), 1u);
    EXPECT_EQ(r.ends[0].kind, ReplayEnd::Kind::done);
    EXPECT_EQ(r.ends[0].expected, "saved");
    EXPECT_EQ(r.ends[0].line, 3);
    r.journal.endReplayAt(savedKey);
    EXPECT_EQ(r.ends.size(), 1u);
}

}  // namespace
}  // namespace zeltran
