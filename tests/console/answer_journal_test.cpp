#include "console/answer_journal.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Session;

// Keeps what it is given, with the screen row of the answer at that moment,
// and replays the answers it holds.
struct ListJournal : AnswerJournal {
    explicit ListJournal(Session& session) : s(session) {}
    std::optional<std::string> replayed(std::string_view key) override {
        asked.emplace_back(key);
        if (toReplay.empty()) return std::nullopt;
        std::string answer = toReplay.front();
        toReplay.pop_front();
        return answer;
    }
    void record(std::string_view key, std::string_view answer) override {
        recorded.push_back(std::string(key) + "=" + std::string(answer));
        screenAtRecord.push_back(s.text());
    }
    Session& s;
    std::deque<std::string> toReplay;
    std::vector<std::string> asked;
    std::vector<std::string> recorded;
    std::vector<std::string> screenAtRecord;
};

TEST(AnswerJournalTap, EveryLineEndedWithEnterIsHandedOverBeforeItIsUsed) {
    Session s;
    ListJournal journal(s);
    s.console.setJournal(&journal);
    std::int16_t value = 0;
    s.answer("  12,3").answer("99999").answer(" 7 ");
    ASSERT_TRUE(s.run([&] { value = s.console.askInteger(AnswerKey{"races-used"}, "N"); }));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(journal.recorded, (std::vector<std::string>{"races-used=  12,3", "races-used=99999", "races-used= 7 "}));
    // The refusal comes after the line is in the journal.
    EXPECT_EQ(journal.screenAtRecord[0].find("Redo from start"), std::string::npos);
    EXPECT_NE(journal.screenAtRecord[1].find("Redo from start"), std::string::npos);
    EXPECT_EQ(journal.screenAtRecord[1].find("Overflow"), std::string::npos);
}

TEST(AnswerJournalTap, AReplayedAnswerIsShownAsTypedAndNotRecordedAgain) {
    Session typed;
    typed.answer("river, lantern").answer("\"river, lantern\"");
    std::string typedName;
    ASSERT_TRUE(typed.run([&] { typedName = typed.console.askText(AnswerKey{"name"}, "Name of Horse"); }));

    Session replayed;
    ListJournal journal(replayed);
    journal.toReplay = {"river, lantern", "\"river, lantern\""};
    replayed.console.setJournal(&journal);
    std::string name;
    ASSERT_TRUE(replayed.run([&] { name = replayed.console.askText(AnswerKey{"name"}, "Name of Horse"); }));
    EXPECT_EQ(name, typedName);
    EXPECT_EQ(replayed.text(), typed.text());
    EXPECT_EQ(journal.asked, (std::vector<std::string>{"name", "name"}));
    EXPECT_TRUE(journal.recorded.empty());
    EXPECT_EQ(replayed.keys.unboundedWaits(), 0);
}

}  // namespace
}  // namespace zeltran
