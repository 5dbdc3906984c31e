// --results: the results dialogue on the terminal, on a card library that is there.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "console/console.hpp"
#include "console/printable.hpp"
#include "platform/cups_printer.hpp"
#include "platform/curses_display.hpp"
#include "platform/real_clock.hpp"
#include "platform/results_file_system.hpp"
#include "platform/settings_file_system.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"
#include "results/results_dialogue.hpp"
#include "runners.hpp"

namespace zeltran {

namespace fs = std::filesystem;

namespace {

int resultsDialogue(const CommandLine& line) {
    TerminalSession session;
    std::string error;
    const auto library = openLibrary(line, SqliteCardLibrary::Use::write, error);
    CursesDisplay display(session.unicode(), session.colour());
    RealClock clock;
    TerminalKeys keys(session, display, clock);
    CupsPrinter printer;
    ResultsFileSystem files;
    SettingsFileSystem settingsFile(SettingsFileSystem::WhenMissing::leave);
    Console console(Devices{display, keys, clock, printer, files, settingsFile});
    int status = exitFailed;
    bool terminalLost = false;
    try {
        if (library) {
            enterResults(console, *library);
            status = exitOk;
        }
    } catch (const TerminalLost&) {
        terminalLost = true;
    } catch (const Interrupted&) {
    } catch (const std::exception& e) {
        // Every other Fault (a LibraryFault's what() is its message), and
        // the standard library's own.
        error = e.what();
    }
    session.restore(terminalLost || !library ? std::string() : screenTranscript(console.screen(), session.unicode()));
    if (!error.empty()) std::fprintf(stderr, "zeltran: %s\n", error.c_str());
    return status;
}

}  // namespace

int runResults(const CommandLine& line) {
    if (!isatty(STDIN_FILENO)) {
        std::fputs("zeltran: standard input is not a terminal; run it in a terminal window.\n", stderr);
        return exitFailed;
    }
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (path && !fs::exists(*path, missing)) {
        std::fprintf(stderr, "zeltran: %s: no card library yet; a run or an --import makes it\n",
                     printable(path->string()).c_str());
        return exitFailed;
    }
    // A terminal that cannot be used is refused in one line.
    try {
        return resultsDialogue(line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeltran: %s\n", e.what());
        return exitFailed;
    }
}

}  // namespace zeltran
