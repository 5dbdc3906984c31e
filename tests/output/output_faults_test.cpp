#include "output/output_faults.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "closing_dialogue.hpp"
#include "support/disk_faults.hpp"

namespace zeltran {
namespace {

using test::ClosingDialogue;
using test::isDiskFault;
using Waits = std::vector<std::string>;

const std::string needsAttention = "Your printer needs attention.  Please fix it and then";
const std::string pressAnyKey = "press any key to continue...";
const std::string skipPrinting = "This seems hopeless.  We'll skip printing...";
const std::string noPrinter = "No printer is set up.  We'll skip printing...";
const std::string noService = "The print service does not answer.  We'll skip printing...";
const std::string badName = "The file name or path given is bad or incorrect.  Try again...";
const std::string diskProblem = "There's a problem with your disk or drive.";
const std::string pressToRetry = "Please fix it, then press a key to try again...";
const std::string skipSaving = "This seems hopeless.  We'll skip saving...";

// The first lines of the report, each with its CR LF.
std::string firstLines(const std::string& report, int lines) {
    std::size_t end = 0;
    for (int i = 0; i < lines; ++i) end = report.find("\r\n", end) + 2;
    return report.substr(0, end);
}

TEST(PrinterFaults, OutOfPaperThenAKeyPrintsTheWholeReportAgain) {
    ClosingDialogue d;
    d.s.printer.failAt(5, 27);
    // The key that ends the wait is dropped: "x" would make the save answer "xn".
    d.s.answer("y").keys.type("x");
    d.s.answer("n");
    ASSERT_TRUE(d.bothOffers());
    ASSERT_EQ(d.s.printer.jobs.size(), 2u);
    EXPECT_EQ(d.s.printer.jobs[0], firstLines(d.printerReport(), 4));
    EXPECT_EQ(d.s.printer.jobs[1], d.printerReport());
    EXPECT_EQ(d.s.printer.jobsFinished, 1);
    EXPECT_EQ(d.counts.printerFaultCount, 1);
    EXPECT_TRUE(d.shownAtColumn12(needsAttention));
    EXPECT_TRUE(d.shownAtColumn12(pressAnyKey));
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"2000", "1000"}));  // then the save question's second
    EXPECT_EQ(d.s.keys.unboundedWaits(), 3);                  // two answers and the key
    EXPECT_TRUE(d.s.keys.exhausted());
}

TEST(PrinterFaults, TheMessagesOnTheLinesBelowTheQuestionRow) {
    ClosingDialogue d(test::numberedHorses(11));
    d.s.printer.failAt(0, 25);
    d.s.answer("y").keys.type(" ");
    ASSERT_TRUE(d.hardCopy());
    // From the line below the question row; the second line scrolls the screen up.
    EXPECT_EQ(d.s.row(22), "           Do you want to print a hard copy of these results (y/n)? y");
    EXPECT_EQ(d.s.row(23), "           " + needsAttention);
    EXPECT_EQ(d.s.row(24), "           " + pressAnyKey);
}

TEST(PrinterFaults, FourFaultsOverTwoRacesTheFourthGivesUpAtOnce) {
    ClosingDialogue d;
    d.s.printer.failAt(0, 27);
    d.s.printer.failAt(3, 25);
    d.s.answer("y").keys.type("x");
    d.s.keys.type("x");
    d.s.answer("n");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.printerFaultCount, 2);
    EXPECT_EQ(d.s.printer.jobs.back(), d.printerReport());

    // The next race of the run: the third fault is still retried, the fourth is not.
    d.showTable();
    d.s.printer.failAt(7, 27);
    d.s.printer.failAt(0, 25);
    const int keyWaits = d.s.keys.unboundedWaits();
    d.s.answer("y").keys.type("x");
    d.s.answer("n");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.printerFaultCount, 3);
    EXPECT_TRUE(d.shownAtColumn12(skipPrinting));
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"2000", "2000", "3000", "1000"}));
    EXPECT_EQ(d.s.keys.unboundedWaits() - keyWaits, 3) << "no key wait for the fourth fault";
    EXPECT_TRUE(d.s.keys.exhausted());

    // And every later printer fault of the run gives up the same way.
    d.showTable();
    d.s.printer.failAt(1, 27);
    d.s.answer("y").answer("n");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.printerFaultCount, 3);
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"2000", "3000", "1000"}));
}

TEST(PrinterFaults, OtherPrinterCodesAreTakenAsHardwareFaults) {
    ClosingDialogue d;
    d.s.printer.failAt(2, 57);
    d.s.answer("y").keys.type(" ");
    d.s.answer("n");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.printerFaultCount, 1);
    EXPECT_TRUE(d.shownAtColumn12(needsAttention));
    EXPECT_EQ(d.s.printer.jobs.back(), d.printerReport());
}

// No printer, or a print service that let the request wait out its time
// (no blank 2 seconds more): printing is skipped and no retry is counted.
TEST(PrinterFaults, NoPrinterOrNoServiceSkipsPrintingAndCountsNoRetry) {
    struct Case {
        FaultCode code;
        std::string shown;
        std::string notShown;
        Waits waits;
    };
    const Case cases[] = {
        {noPrinterFault, noPrinter, noService, {"2000", "3000", "1000"}},
        {noPrintServiceFault, noService, noPrinter, {"3000", "1000"}},
    };
    for (const Case& c : cases) {
        for (const std::int16_t countBefore : std::initializer_list<std::int16_t>{0, 3}) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << ", count " << countBefore);
            ClosingDialogue d;
            d.counts.printerFaultCount = countBefore;
            d.s.printer.failAt(0, c.code);
            d.s.answer("y").answer("n");
            ASSERT_TRUE(d.bothOffers());
            EXPECT_EQ(d.counts.printerFaultCount, countBefore);
            EXPECT_EQ(d.s.printer.jobsStarted, 1);
            EXPECT_TRUE(d.shownAtColumn12(c.shown));
            EXPECT_FALSE(d.shownAtColumn12(c.notShown));
            EXPECT_FALSE(d.shownAtColumn12(skipPrinting));
            EXPECT_EQ(d.waitsSinceTable(), c.waits);
            EXPECT_TRUE(d.s.keys.exhausted());
        }
    }
}

TEST(PrinterFaults, KeysDuringTheGiveUpAreDropped) {
    ClosingDialogue d;
    d.counts.printerFaultCount = 3;
    d.s.printer.failAt(0, 27);
    d.s.answer("y").pressDuringPause('x').pressDuringPause('x').answer("n");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"k", "k", "1000"}));
    EXPECT_TRUE(d.s.files.namesTried.empty()) << "the save answer was n, not xn";
}

TEST(FileFaults, ThreeBadNamesThenAFourthGivesUp) {
    ClosingDialogue d;
    d.s.files.failNext(76, 4);
    d.s.answer("n").answer("y").answer("A").answer("B").answer("C").answer("D");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.s.files.namesTried, (std::vector<std::string>{"A.zel", "B.zel", "C.zel", "D.zel"}));
    EXPECT_TRUE(d.s.files.files.empty());
    EXPECT_EQ(d.counts.fileFaultCount, 3);
    EXPECT_TRUE(d.shownAtColumn12(badName));
    // The give-up line, then an empty one, above the another-race question row.
    EXPECT_EQ(d.s.row(17), "           " + skipSaving);
    EXPECT_EQ(d.s.row(18), "");
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"1000", "1000",          // save and name questions
                                          "2000", "3000", "1000",  // bad name, name again
                                          "2000", "3000", "1000",  //
                                          "2000", "3000", "1000",  //
                                          "2000", "3000"}));       // hopeless
    EXPECT_TRUE(d.s.keys.exhausted());
}

TEST(FileFaults, TwoBadNamesThenADiskFaultUseUpTheRetries) {
    ClosingDialogue d;
    d.s.files.failNext(64, 2);
    d.s.files.failNext(61);
    d.s.answer("n").answer("y").answer("A").answer("B").answer("C").keys.type("x");
    d.s.answer("D");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.fileFaultCount, 3);
    EXPECT_TRUE(d.shownAtColumn12(diskProblem));
    EXPECT_TRUE(d.shownAtColumn12(pressToRetry));
    // The key that ended the disk wait did not reach the name question.
    EXPECT_EQ(d.s.files.files["D.zel"], d.fileReport());

    d.showTable();
    d.s.files.failNext(57);
    d.s.answer("n").answer("y").answer("E");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_TRUE(d.shownAtColumn12(skipSaving));
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"1000", "1000", "2000", "3000"}));
    EXPECT_EQ(d.s.files.files.count("E.zel"), 0u);
}

// The whole-screen table: every fault message lands on the rows below the
// question row that the messages before it used, and must blank them.
TEST(FileFaults, AMessageOnARowThatHeldALongerOneKeepsNoneOfItsTail) {
    ClosingDialogue d(test::numberedHorses(11));
    d.s.files.failNext(76, 3);
    d.s.files.failNext(61);
    d.s.answer("n").answer("y").answer("A").answer("B").answer("C").answer("D");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.s.row(22), "           What file name do you want to use? D");
    EXPECT_EQ(d.s.row(23), "           " + skipSaving);
    EXPECT_EQ(d.s.row(24), "");
}

TEST(FileFaults, AGiveUpAfterDiskFaultsKeepsNoneOfTheirLines) {
    ClosingDialogue d(test::numberedHorses(11));
    d.s.files.failNext(61, 4);
    d.s.answer("n").answer("y").answer("A").keys.type("x");
    d.s.answer("B").keys.type("x");
    d.s.answer("C").keys.type("x");
    d.s.answer("D");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.counts.fileFaultCount, 3);
    EXPECT_EQ(d.s.row(23), "           " + skipSaving);
    EXPECT_EQ(d.s.row(24), "");
}

TEST(FileFaults, KeysDuringTheWaitsCutThemShortAndAreDropped) {
    ClosingDialogue d;
    d.s.files.failNext(70);
    d.s.answer("n").answer("y").answer("A").pressDuringPause('q').pressDuringPause('q').answer("B");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_EQ(d.waitsSinceTable(), (Waits{"1000", "1000", "k", "k", "1000"}));
    EXPECT_EQ(d.s.files.namesTried, (std::vector<std::string>{"A.zel", "B.zel"}));
}

TEST(FileFaults, CodesOutsideBothGroupsAreTakenAsDiskFaults) {
    ClosingDialogue d;
    d.s.files.failNext(55);
    d.s.answer("n").answer("y").answer("A").keys.type(" ");
    d.s.answer("B");
    ASSERT_TRUE(d.bothOffers());
    EXPECT_TRUE(d.shownAtColumn12(diskProblem));
    EXPECT_EQ(d.counts.fileFaultCount, 1);
    EXPECT_EQ(d.s.files.files["B.zel"], d.fileReport());
}

TEST(FileFaults, TheGroups) {
    for (const int code : {52, 54, 63, 64, 70, 75, 76}) {
        EXPECT_TRUE(isBadNameFault(static_cast<FaultCode>(code))) << code;
        EXPECT_FALSE(isDiskFault(static_cast<FaultCode>(code))) << code;
    }
    for (const int code : {57, 61, 68, 71, 72}) {
        EXPECT_TRUE(isDiskFault(static_cast<FaultCode>(code))) << code;
        EXPECT_FALSE(isBadNameFault(static_cast<FaultCode>(code))) << code;
    }
    for (const int code : {0, 25, 27, 53, 55, 62, 69, int{noPrinterFault}, int{noPrintServiceFault}}) {
        EXPECT_FALSE(isDiskFault(static_cast<FaultCode>(code)) || isBadNameFault(static_cast<FaultCode>(code))) << code;
    }
}

}  // namespace
}  // namespace zeltran
