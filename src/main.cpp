// Wires the real devices into the main flow.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "flow/main_flow.hpp"
#include "platform/curses_display.hpp"
#include "platform/cups_printer.hpp"
#include "platform/results_file_system.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"

namespace {

constexpr const char* usage =
    "Usage: zeltran [--help | --version]\n"
    "Runs the ZELTRAN Thoroughbred Handicapper full-screen on this terminal\n"
    "(at least 80 columns by 25 rows). Reads ZELTRAN.CFG and saves results\n"
    "files in the current folder.\n";

// Exit statuses: 0 after the farewell, 1 for every other end of a run.
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int badArguments = 2;

int runOnTerminal() {
    zeltran::TerminalSession session;
    zeltran::CursesDisplay display(session.unicode());
    zeltran::RealClock clock;
    zeltran::TerminalKeys keys(session, display, clock);
    zeltran::CupsPrinter printer;
    zeltran::ResultsFileSystem files;
    zeltran::Console console(zeltran::Devices{display, keys, clock, printer, files});

    int status = failed;
    bool terminalLost = false;
    std::string error;
    try {
        status = zeltran::runProgram(console) == zeltran::RunEnd::farewell ? ok : failed;
    } catch (const zeltran::TerminalLost&) {
        terminalLost = true;
    } catch (const zeltran::Interrupted&) {
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unexpected failure";
    }
    // The last screen stays readable above the shell prompt, as the
    // farewell line or a failure message should.
    session.restore(terminalLost ? std::string() : zeltran::screenTranscript(console.screen(), session.unicode()));
    if (!error.empty()) std::fprintf(stderr, "zeltran: %s\n", error.c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        std::fputs(usage, stdout);
        return ok;
    }
    if (argc == 2 && std::string_view(argv[1]) == "--version") {
        std::puts("ZELTRAN Thoroughbred Handicapper 3.0");
        return ok;
    }
    if (argc > 1) {
        std::fprintf(stderr, "zeltran: unknown argument \"%s\"\n%s", argv[1], usage);
        return badArguments;
    }
    if (!isatty(STDIN_FILENO)) {
        std::fputs("zeltran: standard input is not a terminal; run it in a terminal window.\n", stderr);
        return failed;
    }
    try {
        return runOnTerminal();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeltran: %s\n", e.what());
        return failed;
    }
}
