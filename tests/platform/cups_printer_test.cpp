#include "platform/cups_printer.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "../table/sample_race.hpp"
#include "private_scheduler.hpp"
#include "support/session.hpp"
#include "table/race_report.hpp"

namespace zeltran {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::eventually;
using test::FrozenScheduler;
using test::PrivateScheduler;

std::optional<FaultCode> faultOf(CupsPrinter& printer, const RaceReport& report) {
    try {
        writeRaceReport(printer, report);
        return std::nullopt;
    } catch (const OutputFault& fault) {
        return fault.code;
    }
}

class CupsPrinterTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string problem = cups().ensureRunning();
        if (!problem.empty()) GTEST_SKIP() << "no private CUPS scheduler: " << problem;
        static int queueNumber = 0;
        output_ = cups().dir() / ("paper-" + std::to_string(++queueNumber) + ".bin");
        addQueue("capture:" + output_.string());
    }

    static PrivateScheduler& cups() { return PrivateScheduler::instance(); }

    void addQueue(const std::string& deviceUri) { ASSERT_EQ(cups().addDefaultQueue(deviceUri), ""); }

    bool paperArrived() const { return fs::exists(output_); }

    const RaceReport report = raceReport(test::mapleDowns(), test::workedExampleTable(), 2, printerClosingLines);
    CupsPrinter printer;
    fs::path output_;
};

TEST_F(CupsPrinterTest, TheReportArrivesByteForByteWithItsLineEnds) {
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    ASSERT_TRUE(eventually([&] { return paperArrived(); })) << cups().command({"lpstat", "-l", "-p", "q"});
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

TEST_F(CupsPrinterTest, AJobIsFollowedUntilItIsPrintedAndNoLonger) {
    CupsPrinter patient("libcups.so.2", 5s, 60s);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(faultOf(patient, report), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 30s) << "followed for all of its time";
    EXPECT_TRUE(paperArrived());
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

TEST_F(CupsPrinterTest, AJobStillPrintingWhenTheFollowingTimeIsUpIsLeftToPrint) {
    addQueue("capture:" + output_.string() + "?slow");
    CupsPrinter hurried("libcups.so.2", 5s, 200ms);
    ASSERT_EQ(faultOf(hurried, report), std::nullopt);
    EXPECT_FALSE(paperArrived());
    ASSERT_TRUE(eventually([&] { return paperArrived(); }));
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

// The backend takes the bytes, then reports an empty tray and stops the queue.
TEST_F(CupsPrinterTest, OutOfPaperAfterTheJobIsTakenIsOutOfPaperForThatJob) {
    addQueue("capture:" + output_.string() + "?media-empty");
    EXPECT_EQ(faultOf(printer, report), 27);
    // Held on the stopped queue, it would come out on top of the retry.
    EXPECT_TRUE(eventually([] { return cups().jobsWaiting().empty(); })) << cups().jobsWaiting();
    EXPECT_EQ(faultOf(printer, report), 27) << "still stopped";

    // Paper loaded and the queue started again: the retry prints.
    cups().command({"lpadmin", "-p", "q", "-v", "capture:" + output_.string()});
    cups().command({"cupsenable", "q"});
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    EXPECT_TRUE(paperArrived());
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

// The backend takes the bytes, reports an empty tray and waits for paper,
// the queue still printing; the reason then stays after the job is gone.
TEST_F(CupsPrinterTest, APrinterWaitingForPaperIsOutOfPaperAndTheReasonLeftBehindIsNot) {
    addQueue("capture:" + output_.string() + "?media-wait");
    EXPECT_EQ(faultOf(printer, report), 27);
    EXPECT_TRUE(eventually([] { return cups().jobsWaiting().empty(); })) << cups().jobsWaiting();

    cups().command({"lpadmin", "-p", "q", "-v", "capture:" + output_.string()});
    ASSERT_NE(cups().command({"lpstat", "-l", "-p", "q"}).find("media-empty-error"), std::string::npos)
        << cups().command({"lpstat", "-l", "-p", "q"});
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    EXPECT_TRUE(paperArrived());
}

// Still no paper at the retries: each is out of paper again, once the job
// has had its following time, and its job does not wait in the queue to
// come out later. Then paper: the report prints once, and a reason left
// standing after that counts for nothing again.
TEST_F(CupsPrinterTest, APrinterStillWaitingForPaperAtTheRetryIsOutOfPaperAgain) {
    addQueue("capture:" + output_.string() + "?media-wait");
    CupsPrinter hurried("libcups.so.2", 5s, 1s);
    EXPECT_EQ(faultOf(hurried, report), 27);
    for (int retry = 1; retry <= 2; ++retry) {
        SCOPED_TRACE(retry);
        EXPECT_TRUE(eventually([] { return cups().jobsWaiting().empty(); })) << cups().jobsWaiting();
        EXPECT_EQ(faultOf(hurried, report), 27);
    }
    EXPECT_TRUE(eventually([] { return cups().jobsWaiting().empty(); })) << cups().jobsWaiting();

    cups().command({"lpadmin", "-p", "q", "-v", "capture:" + output_.string()});
    ASSERT_EQ(faultOf(hurried, report), std::nullopt);
    ASSERT_TRUE(eventually([&] { return paperArrived(); }));
    EXPECT_EQ(test::readFile(output_), reportBytes(report));

    // A slow printer with the reason still standing: taken, left to print.
    cups().command({"lpadmin", "-p", "q", "-v", "capture:" + output_.string() + "?slow"});
    ASSERT_NE(cups().command({"lpstat", "-l", "-p", "q"}).find("media-empty-error"), std::string::npos);
    EXPECT_EQ(faultOf(hurried, report), std::nullopt);
    EXPECT_NE(cups().jobsWaiting(), "");
}

TEST_F(CupsPrinterTest, AStoppedQueueGivesAHardwareFaultUntilStartedAgain) {
    cups().command({"cupsdisable", "q"});
    EXPECT_EQ(faultOf(printer, report), 25);
    cups().command({"cupsenable", "q"});
    ASSERT_EQ(faultOf(printer, report), std::nullopt);
    ASSERT_TRUE(eventually([&] { return paperArrived(); }));
    EXPECT_EQ(test::readFile(output_), reportBytes(report));
}

TEST_F(CupsPrinterTest, AQueueRejectingJobsGivesAHardwareFault) {
    cups().command({"cupsreject", "q"});
    EXPECT_EQ(faultOf(printer, report), 25);
}

TEST_F(CupsPrinterTest, NoDefaultDestinationIsNoPrinter) {
    cups().command({"lpadmin", "-x", "q"});
    EXPECT_EQ(faultOf(printer, report), noPrinterFault);
}

TEST_F(CupsPrinterTest, NoSchedulerIsNoPrinter) {
    ASSERT_EQ(faultOf(printer, report), std::nullopt);  // libcups holds a connection now
    cups().stop();
    EXPECT_EQ(faultOf(printer, report), noPrinterFault);
    // Back again: the same printer object prints once more.
    ASSERT_EQ(cups().ensureRunning(), "");
    ASSERT_TRUE(eventually([&] { return faultOf(printer, report) == std::nullopt; }));
}

// A wait of a second: at least that long, and not a wait without end
// (the bound is generous for a loaded machine).
TEST_F(CupsPrinterTest, AServiceThatDoesNotAnswerIsToldApartAfterTheWait) {
    CupsPrinter brief("libcups.so.2", 1s);
    ASSERT_EQ(faultOf(brief, report), std::nullopt);  // a connection held from before does not help
    {
        const FrozenScheduler frozen(cups().pid());
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf(brief, report), noPrintServiceFault);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, 1s);
        EXPECT_LT(waited, 30s);
    }
    ASSERT_TRUE(eventually([&] { return faultOf(brief, report) == std::nullopt; }));
}

// The service would be waited for a minute: giving up in half of that
// can only be the signal's doing, however loaded the machine.
TEST_F(CupsPrinterTest, ASignalThatEndsTheRunGivesUpOnTheServiceAtOnce) {
    CupsPrinter patient("libcups.so.2", 60s);
    int wake[2];
    ASSERT_EQ(::pipe(wake), 0);
    int asked = 0;
    patient.giveUpWhen(wake[0], [&] {
        char byte;
        if (::read(wake[0], &byte, 1) < 0) ADD_FAILURE() << "woken with nothing to read";
        return ++asked == 2;  // the first is a signal that does not end the run
    });
    {
        const FrozenScheduler frozen(cups().pid());
        std::thread signals([&] {
            for (int i = 0; i < 2; ++i) {
                std::this_thread::sleep_for(300ms);
                if (::write(wake[1], "s", 1) != 1) ADD_FAILURE();
            }
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(faultOf(patient, report), noPrinterFault);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 30s);
        signals.join();
    }
    EXPECT_EQ(asked, 2);
    ::close(wake[0]);
    ::close(wake[1]);
}

TEST(CupsJobCheck, FromTheJobAndItsQueue) {
    constexpr int pending = 3, processing = 5, canceled = 7, aborted = 8, completed = 9;
    struct Case {
        int jobState;
        const char* printerState;
        const char* reasons;
        const char* reasonsBefore;
        const char* faultReasons;  // at the faults since a hard copy went through
        bool followOver;
        CupsJobCheck check;
    };
    const Case cases[] = {
        {completed, "3", "none", "none", "", false, {true, std::nullopt}},
        {canceled, "3", "none", "none", "", false, {true, std::nullopt}},
        {pending, "3", "none", "none", "", false, {false, std::nullopt}},
        {processing, "4", "none", "none", "", false, {false, std::nullopt}},
        {processing, "4", "none", "none", "", true, {false, std::nullopt}},
        // The queue stopped under the job.
        {pending, "5", "media-empty-error,paused", "none", "", false, {true, 27}},
        {pending, "5", "paused", "none", "", false, {true, 25}},
        {pending, "5", "media-jam-error", "none", "", false, {true, 25}},
        // An error reported while the job prints: new, or left from before.
        {processing, "4", "media-needed-error", "none", "", false, {true, 27}},
        {processing, "4", "cover-open-error", "none", "", false, {true, 25}},
        {processing, "4", "media-empty-error", "media-empty-error", "", false, {false, std::nullopt}},
        {processing, "4", "media-empty-error", "media-empty-error", "", true, {false, std::nullopt}},
        {processing, "4", "media-empty-error,cover-open-error", "media-empty-error", "", false, {true, 25}},
        {processing, "4", "media-low-warning,connecting-to-device", "none", "", false, {false, std::nullopt}},
        // Left from the fault before: that fault again once the job has had
        // its time, not while it may still print.
        {processing, "4", "media-empty-error", "media-empty-error", "media-empty-error", false, {false, std::nullopt}},
        {processing, "4", "media-empty-error", "media-empty-error", "media-empty-error", true, {true, 27}},
        {pending, "3", "media-empty-error", "media-empty-error", "media-empty-error,paused", true, {true, 27}},
        {processing, "4", "media-empty", "media-empty", "media-empty,paused", true, {true, 27}},
        {processing, "4", "cover-open-error", "cover-open-error", "cover-open-error", true, {true, 25}},
        {processing, "4", "media-empty-error", "media-empty-error", "cover-open-error", true, {false, std::nullopt}},
        {processing, "4", "paused-report", "paused-report", "paused-report", true, {false, std::nullopt}},
        {completed, "3", "media-empty-error", "media-empty-error", "media-empty-error", true, {true, std::nullopt}},
        // Printed: what the printer says after it is no matter.
        {completed, "4", "media-empty-error", "none", "", false, {true, std::nullopt}},
        {aborted, "3", "none", "none", "", false, {true, 25}},
        {aborted, "5", "media-empty-error,paused", "none", "", false, {true, 27}},
    };
    for (const Case& c : cases) {
        const CupsJobCheck check =
            cupsJobCheck(c.jobState, c.printerState, c.reasons, {c.reasonsBefore, c.faultReasons}, c.followOver);
        const std::string trace = std::to_string(c.jobState) + " / " + c.printerState + " / " + c.reasons + " / " +
                                  c.faultReasons + (c.followOver ? " / over" : "");
        EXPECT_EQ(check.settled, c.check.settled) << trace;
        EXPECT_EQ(check.fault, c.check.fault) << trace;
    }
}

TEST(CupsPrinterLibrary, ALibraryThatCannotBeLoadedIsNoPrinter) {
    CupsPrinter printer("libcups-not-here.so.2");
    EXPECT_EQ(faultOf(printer, {"a line"}), noPrinterFault);
    EXPECT_EQ(faultOf(printer, {"a line"}), noPrinterFault);
}

TEST(CupsDestinationFault, FromTheDestinationsState) {
    struct Case {
        const char* state;
        const char* reasons;
        const char* accepting;
        std::optional<FaultCode> fault;
    };
    const Case cases[] = {
        {"3", "none", "true", std::nullopt},
        {"4", "none", "true", std::nullopt},
        {"5", "media-empty-error,paused", "true", 27},
        {"5", "paused,media-needed-warning", "true", 27},
        {"5", "media-empty", "true", 27},
        {"5", "paused", "true", 25},
        {"5", "other-error", "true", 25},
        {"5", "", "", 25},
        {"5", "media-jam-error", "true", 25},
        // A reason left by a backend after the trouble is over.
        {"3", "media-empty-error", "true", std::nullopt},
        {"3", "none", "false", 25},
        {"", "", "", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cupsDestinationFault(c.state, c.reasons, c.accepting), c.fault)
            << c.state << " / " << c.reasons << " / " << c.accepting;
}

}  // namespace
}  // namespace zeltran
