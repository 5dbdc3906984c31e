// --results: the results dialogue on the terminal, on a card library that is there.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "console/console.hpp"
#include "platform/terminal_session.hpp"
#include "results/results_dialogue.hpp"
#include "runners.hpp"
#include "terminal_run/real_terminal.hpp"

namespace zeltran {

namespace fs = std::filesystem;

namespace {

int resultsDialogue(const CommandLine& line) {
    TerminalSession session;
    const OpenedLibrary library = openLibrary(line, SqliteCardLibrary::Use::write);
    std::string error = library.problem().value_or("");
    // The screen, the keys and the time: it prints, saves and reads no settings.
    RealDialogueDevices real(session);
    Console console(real.dialogueDevices());
    const DialogueEnd end = endOfDialogue(
        [&] {
            if (!library) return exitFailed;
            enterResults(console, **library);
            return exitOk;
        },
        exitFailed);
    if (!end.error.empty()) error = end.error;
    session.restore(end.terminalLost || !library ? std::string() : session.lastScreenText(console.screen()));
    if (!error.empty()) report(error);
    return end.status;
}

}  // namespace

int runResults(const CommandLine& line) {
    if (!refuseUnlessTerminal(STDIN_FILENO, stderr)) return exitFailed;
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
