// Wires the real devices into the main flow.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/product.hpp"
#include "flow/main_flow.hpp"
#include "platform/curses_display.hpp"
#include "platform/cups_printer.hpp"
#include "platform/results_file_system.hpp"
#include "platform/settings_file_system.hpp"
#include "platform/real_clock.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"

namespace {

constexpr const char* usage =
    "Usage: zeltran [-h | --help | -V | --version]\n"
    "Runs the ZELTRAN Thoroughbred Handicapper full-screen on this terminal\n"
    "(at least 80 columns by 25 rows). Reads ZELTRAN.CFG and saves results\n"
    "files in the current folder.\n";

// Exit statuses: 0 after the farewell, 1 for every other end of a run.
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int badArguments = 2;

enum class Mode { run, help, version, unknown };

// As GNU tools read options: short ones may be bundled (-hV), a long one
// may be shortened while it stays unambiguous (--vers), "--" ends the
// options, and --help anywhere wins. The program takes no other argument.
struct CommandLine {
    Mode mode = Mode::run;
    const char* unknown = nullptr;  // the first argument not understood
};

CommandLine readCommandLine(int argc, char** argv) {
    bool help = false;
    bool version = false;
    const char* unknown = nullptr;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool known = false;
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg.size() > 2 && arg.starts_with("--")) {
            const std::string_view name = arg.substr(2);
            if (std::string_view("help").starts_with(name)) known = help = true;
            else if (std::string_view("version").starts_with(name)) known = version = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            known = arg.find_first_not_of("hV", 1) == std::string_view::npos;
            if (known && arg.find('h') != std::string_view::npos) help = true;
            if (known && arg.find('V') != std::string_view::npos) version = true;
        }
        if (!known && unknown == nullptr) unknown = argv[i];
    }
    if (help) return {Mode::help};
    if (unknown != nullptr) return {Mode::unknown, unknown};
    return {version ? Mode::version : Mode::run};
}

int runOnTerminal() {
    zeltran::TerminalSession session;
    zeltran::CursesDisplay display(session.unicode(), session.colour());
    zeltran::RealClock clock;
    zeltran::TerminalKeys keys(session, display, clock);
    zeltran::CupsPrinter printer;
    printer.giveUpWhen(session.wakeFd(), [&session] { return session.endingSignalPending(); });
    zeltran::ResultsFileSystem files;
    zeltran::SettingsFileSystem settingsFile;
    zeltran::Console console(zeltran::Devices{display, keys, clock, printer, files, settingsFile});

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
    const CommandLine line = readCommandLine(argc, argv);
    switch (line.mode) {
        case Mode::help:
            std::fputs(usage, stdout);
            return ok;
        case Mode::version:
            std::printf("%.*s %.*s\n", static_cast<int>(zeltran::productName.size()), zeltran::productName.data(),
                        static_cast<int>(zeltran::productVersion.size()), zeltran::productVersion.data());
            return ok;
        case Mode::unknown:
            std::fprintf(stderr, "zeltran: unknown argument \"%s\"\nTry \"zeltran --help\" for more information.\n",
                         line.unknown);
            return badArguments;
        case Mode::run:
            break;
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
