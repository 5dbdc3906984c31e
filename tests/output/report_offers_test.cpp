#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "closing_dialogue.hpp"

namespace zeltran {
namespace {

using test::ClosingDialogue;

std::size_t lineCount(const std::string& bytes) {
    std::size_t lines = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    return lines;
}

TEST(ReportOffers, OnlyNDeclines) {
    for (const char* answer : {"no", "No", "NO", "x", "", "y"}) {
        ClosingDialogue d;
        d.s.answer(answer).answer(answer).answer("RACES");
        ASSERT_TRUE(d.bothOffers()) << answer;
        EXPECT_EQ(d.s.printer.paper, d.printerReport()) << answer;
        EXPECT_EQ(d.s.files.files["RACES.zel"], d.fileReport()) << answer;
        EXPECT_TRUE(d.s.keys.exhausted()) << answer;
    }
    for (const char* answer : {"n", "N"}) {
        ClosingDialogue d;
        d.s.answer(answer).answer(answer);
        ASSERT_TRUE(d.bothOffers()) << answer;
        EXPECT_EQ(d.s.printer.jobsStarted, 0) << answer;
        EXPECT_TRUE(d.s.files.namesTried.empty()) << answer;
        EXPECT_TRUE(d.s.keys.exhausted()) << answer;
    }
}

TEST(ReportOffers, TheHardCopyQuestionWhereTheTableLeftTheCursor) {
    ClosingDialogue d;
    d.s.answer("n");
    ASSERT_TRUE(d.hardCopy());
    EXPECT_EQ(d.s.row(18), "           Do you want to print a hard copy of these results (y/n)? n");
    EXPECT_TRUE(d.waitsSinceTable().empty()) << "no pause before the first question";
    EXPECT_EQ(d.s.console.screen().cursorRow(), 19);
    EXPECT_EQ(d.s.console.screen().cursorCol(), 1);
}

TEST(ReportOffers, TheSaveAndNameQuestionsWipeTheQuestionRowFirst) {
    ClosingDialogue d;
    d.s.answer("n").answer("y").answer("RACES");
    ASSERT_TRUE(d.bothOffers());
    const std::string saveQuestion = "           Do you want to save a file with these results (y/n)? ";
    EXPECT_TRUE(std::any_of(d.s.display.frames().begin(), d.s.display.frames().end(), [&](const Screen& frame) {
        return frame.rowText(18) == saveQuestion + std::string(80 - saveQuestion.size(), ' ');
    })) << "the hard-copy answer wiped before the save question";
    // The name prompt ends in its own "? "; the earlier answers are gone.
    EXPECT_EQ(d.s.row(18), "           What file name do you want to use? RACES");
    EXPECT_EQ(d.waitsSinceTable(), (std::vector<std::string>{"1000", "1000"}));
}

TEST(ReportOffers, TheNameAsTypedWithZelAppended) {
    struct Case {
        const char* typed;
        const char* file;
    };
    for (const Case c : {Case{"RACES", "RACES.zel"}, Case{"RACE.TXT", "RACE.TXT.zel"}, Case{"", ".zel"},
                         Case{"  padded  ", "padded.zel"}, Case{"\"  quoted, kept \"", "  quoted, kept .zel"}}) {
        ClosingDialogue d;
        d.s.answer("n").answer("y").answer(c.typed);
        ASSERT_TRUE(d.bothOffers()) << c.typed;
        ASSERT_EQ(d.s.files.namesTried, std::vector<std::string>{c.file}) << c.typed;
        EXPECT_EQ(d.s.files.files[c.file], d.fileReport()) << c.typed;
    }
}

TEST(ReportOffers, TheSameRaceSavedTwiceGivesTwoCompleteReports) {
    ClosingDialogue d;
    d.s.answer("y").answer("RACES").answer("y").answer("RACES");
    ASSERT_TRUE(d.resultsFile());
    ASSERT_TRUE(d.resultsFile());
    const std::string one = d.fileReport();
    EXPECT_EQ(d.s.files.files["RACES.zel"], one + one);
    EXPECT_EQ(one.substr(0, 4), "\r\n  ") << "each report starts with an empty line";
}

TEST(ReportOffers, FifteenHorsesGiveThirtyFiveLinesPrintedAndThirtyFourSaved) {
    ClosingDialogue d(test::numberedHorses(15));
    EXPECT_EQ(d.layout.promptRow, 23);
    d.s.answer("y").answer("y").answer("RACES");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(lineCount(d.s.printer.paper), 35u);
    EXPECT_EQ(lineCount(d.s.files.files["RACES.zel"]), 34u);
    EXPECT_EQ(d.s.printer.paper, d.s.files.files["RACES.zel"] + "\r\n");
    EXPECT_EQ(d.s.row(23), "           What file name do you want to use? RACES");
}

}  // namespace
}  // namespace zeltran
