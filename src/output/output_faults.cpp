#include "output/output_faults.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "output/output_steps.hpp"

namespace zeltran {
namespace {

constexpr std::array<FaultCode, 7> badNameCodes{badFileNameOrNumber, badFileMode,         badRecordNumber, badFileName,
                                                permissionDenied,    pathFileAccessError, pathNotFound};
constexpr int messageColumn = 12;
constexpr std::int16_t retriesPerRun = 3;

// A row that held a longer message before keeps none of its tail.
void message(Console& console, std::string_view text) {
    console.tabTo(messageColumn);
    const int row = console.screen().cursorRow();
    console.printText(std::string(Screen::cols + 1 - messageColumn, ' '));
    console.locate(row, messageColumn);
    console.printLine(text);
}

// The message waits for a key; neither a key typed before it nor the key
// that ends it reaches the next question.
void waitForAnyKey(Console& console) {
    console.flushKeys();
    console.pauseSeconds(0);
    console.flushKeys();
}

void linger(Console& console) {
    console.flushKeys();
    console.pauseSeconds(3);
    console.flushKeys();
}

void skipOutput(Console& console, std::string_view text) {
    console.pauseSeconds(2);
    message(console, text);
}

}  // namespace

bool isBadNameFault(FaultCode code) {
    return std::find(badNameCodes.begin(), badNameCodes.end(), code) != badNameCodes.end();
}

FaultOutcome onPrinterFault(Console& console, FaultCode code, OutputFaultCounts& counts) {
    if (code == noPrinterFault) {
        skipOutput(console, "No printer is set up.  We'll skip printing...");
        linger(console);
        return FaultOutcome::giveUp;
    }
    if (code == noPrintServiceFault) {
        message(console, "The print service does not answer.  We'll skip printing...");
        linger(console);
        return FaultOutcome::giveUp;
    }
    if (counts.printerFaultCount >= retriesPerRun) {
        skipOutput(console, "This seems hopeless.  We'll skip printing...");
        linger(console);
        return FaultOutcome::giveUp;
    }
    ++counts.printerFaultCount;
    console.pauseSeconds(2);
    message(console, "Your printer needs attention.  Please fix it and then");
    message(console, "press any key to continue...");
    waitForAnyKey(console);
    return FaultOutcome::retry;
}

FaultOutcome onFileFault(Console& console, FaultCode code, OutputFaultCounts& counts) {
    if (counts.fileFaultCount >= retriesPerRun) {
        skipOutput(console, "This seems hopeless.  We'll skip saving...");
        console.printLine();
        linger(console);
        return FaultOutcome::giveUp;
    }
    ++counts.fileFaultCount;
    console.pauseSeconds(2);
    if (isBadNameFault(code)) {
        message(console, "The file name or path given is bad or incorrect.  Try again...");
        linger(console);
    } else {
        message(console, "There's a problem with your disk or drive.");
        message(console, "Please fix it, then press a key to try again...");
        waitForAnyKey(console);
    }
    return FaultOutcome::retry;
}

}  // namespace zeltran
