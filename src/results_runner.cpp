// --results: the results dialogue on the terminal, on a card library that is there.
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "console/console.hpp"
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
    const OpenedLibrary library = openLibrary(line, SqliteCardLibrary::Use::write);
    std::string error = library.problem().value_or("");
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
            enterResults(console, **library);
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
    if (!error.empty()) report(error);
    return status;
}

}  // namespace

int runResults(const CommandLine& line) {
    if (!isatty(STDIN_FILENO)) {
        report("standard input is not a terminal; run it in a terminal window.");
        return exitFailed;
    }
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (path && !fs::exists(*path, missing)) {
        report(path->string(), "no card library yet; a run or an --import makes it");
        return exitFailed;
    }
    // A terminal that cannot be used is refused in one line.
    try {
        return resultsDialogue(line);
    } catch (const std::exception& e) {
        report(e.what());
        return exitFailed;
    }
}

}  // namespace zeltran
