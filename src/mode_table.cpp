#include "mode_table.hpp"

#include <cstddef>
#include <cstdio>
#include <iterator>

#include "console/product.hpp"
#include "runners.hpp"

namespace zeltran {

int runHelp(const CommandLine&) {
    std::fwrite(usageText.data(), 1, usageText.size(), stdout);
    return exitOk;
}

int runVersion(const CommandLine&) {
    std::printf("%.*s %.*s\n", static_cast<int>(productName.size()), productName.data(),
                static_cast<int>(productVersion.size()), productVersion.data());
    return exitOk;
}

// What was not understood, and one line that points to --help.
int runUnknown(const CommandLine& line) {
    report(line.problem);
    std::fputs("Try \"zeltran --help\" for more information.\n", stderr);
    return exitBadArguments;
}

namespace {

struct ModeRunner {
    Mode mode;
    int (*run)(const CommandLine&);
};

constexpr ModeRunner modeTable[] = {
    {Mode::run, runOnTerminal},
    {Mode::help, runHelp},
    {Mode::version, runVersion},
    {Mode::unknown, runUnknown},
    {Mode::resume, runOnTerminal},
    {Mode::report, runReport},
    {Mode::csv, runCsv},
    {Mode::explain, runExplain},
    {Mode::journals, runJournals},
    {Mode::importJournals, runImport},
    {Mode::exportLibrary, runExport},
    {Mode::results, runResults},
    {Mode::importResults, runImportResults},
    {Mode::stats, runStats},
    {Mode::odds, runOdds},
    {Mode::card, runCard},
    {Mode::pastPerformances, runPastPerformances},
};

// In the order of the modes, one each: a mode without its runner does not compile.
constexpr bool everyModeInPlace() {
    for (std::size_t i = 0; i < std::size(modeTable); ++i) {
        if (static_cast<std::size_t>(modeTable[i].mode) != i) return false;
    }
    return true;
}
static_assert(everyModeInPlace());
static_assert(std::size(modeTable) == static_cast<std::size_t>(Mode::pastPerformances) + 1);

}  // namespace

int runMode(const CommandLine& line) { return modeTable[static_cast<std::size_t>(line.mode)].run(line); }

}  // namespace zeltran
