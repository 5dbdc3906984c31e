// Wires the real devices into the main flow, and the journal into both.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.hpp"
#include "console/printable.hpp"
#include "console/product.hpp"
#include "flow/main_flow.hpp"
#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"
#include "library/library_location.hpp"
#include "library/sqlite_card_library.hpp"
#include "output/library_rows.hpp"
#include "platform/cups_printer.hpp"
#include "platform/curses_display.hpp"
#include "platform/journal_files.hpp"
#include "platform/real_clock.hpp"
#include "platform/results_file_system.hpp"
#include "platform/settings_file_system.hpp"
#include "platform/terminal_errors.hpp"
#include "platform/terminal_glyphs.hpp"
#include "platform/terminal_keys.hpp"
#include "platform/terminal_session.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journal_summary.hpp"
#include "replay/journaled_run.hpp"
#include "replay/library_import.hpp"
#include "replay/library_tap.hpp"
#include "replay/recorded_settings.hpp"
#include "replay/resume_plan.hpp"
#include "results/results_dialogue.hpp"
#include "results/results_import.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* usage =
    "Usage: zeltran [--journal FILE | --no-journal] [--library FILE | --no-library]\n"
    "       zeltran --resume [FILE]\n"
    "       zeltran --report FILE | --csv FILE | --explain FILE\n"
    "       zeltran --journals\n"
    "       zeltran [--library FILE] --import JOURNAL... | --export | --results\n"
    "       zeltran [--library FILE] --import-results FILE\n"
    "       zeltran -h | --help | -V | --version\n"
    "Runs the ZELTRAN Thoroughbred Handicapper full-screen on this terminal\n"
    "(at least 80 columns by 25 rows). Reads ZELTRAN.CFG and saves results\n"
    "files in the current folder. Every answer goes to a card journal in\n"
    "$XDG_STATE_HOME/zeltran (~/.local/state/zeltran), or to --journal FILE.\n"
    "  --resume [FILE]  replay the newest unfinished journal started in this\n"
    "                   folder (or FILE) and go on typing\n"
    "  --journals       list the journals, the one written to last first\n"
    "  --report FILE    the race reports of a journal, on standard output\n"
    "  --csv FILE       its rated horses as CSV, on standard output\n"
    "  --explain FILE   how every figure of it was reached, with notes on\n"
    "                   answers that look mistyped, on standard output\n"
    "Every finished race also goes to the card library, cards.sqlite in\n"
    "$XDG_DATA_HOME/zeltran (~/.local/share/zeltran), or to --library FILE.\n"
    "  --import JOURNAL...  add the finished races of journals to the library\n"
    "  --export         every race and horse of the library with its results,\n"
    "                   as CSV on standard output\n"
    "  --results        type the results of its races: finishes, scratches, payoffs\n"
    "  --import-results FILE  the results of races from a CSV file\n";

// Exit statuses: 0 after the farewell, 1 for every other end of a run.
constexpr int ok = 0;
constexpr int failed = 1;
constexpr int badArguments = 2;

enum class Mode {
    run, help, version, unknown, resume, report, csv, explain, journals,
    importJournals, exportLibrary, results, importResults
};

// The modes that use the card library and nothing else.
bool libraryMode(Mode mode) {
    return mode == Mode::importJournals || mode == Mode::exportLibrary || mode == Mode::results ||
           mode == Mode::importResults;
}

// As GNU tools read options: short ones may be bundled (-hV), a long one
// may be shortened while it stays unambiguous (--vers), a value follows
// as the next argument or after '=', "--" ends the options, and --help
// anywhere wins. The program takes no other argument, but the journals
// of --import.
struct CommandLine {
    Mode mode = Mode::run;
    std::string problem;  // for Mode::unknown, the whole message line
    std::string file;     // of --resume, --report, --csv, --explain
    std::vector<std::string> journals;  // of --import
    std::optional<std::string> journal;
    bool noJournal = false;
    std::optional<std::string> library;
    bool noLibrary = false;
};

enum class Value { none, required, optional };

struct LongOption {
    std::string_view name;
    Value value;
};

constexpr LongOption longOptions[] = {
    {"help", Value::none},       {"version", Value::none},     {"journal", Value::required},
    {"no-journal", Value::none}, {"resume", Value::optional},  {"report", Value::required},
    {"csv", Value::required},    {"explain", Value::required}, {"journals", Value::none},
    {"library", Value::required}, {"no-library", Value::none}, {"import", Value::required},
    {"export", Value::none},     {"results", Value::none},     {"import-results", Value::required},
};

// The option a long name stands for: itself, or the one it is the start of.
const LongOption* longOption(std::string_view name) {
    const LongOption* found = nullptr;
    int starts = 0;
    for (const LongOption& option : longOptions) {
        if (option.name == name) return &option;
        if (option.name.starts_with(name)) {
            found = &option;
            ++starts;
        }
    }
    return starts == 1 ? found : nullptr;
}

std::string unknownArgument(std::string_view arg) { return "unknown argument \"" + zeltran::printable(arg) + "\""; }

CommandLine readCommandLine(int argc, char** argv) {
    CommandLine line;
    bool help = false;
    bool version = false;
    std::vector<Mode> modes;
    bool options = true;
    const auto fail = [&](std::string problem) {
        if (line.problem.empty()) line.problem = std::move(problem);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        if (options && arg.size() > 2 && arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            const std::string_view name = arg.substr(2, equals == std::string_view::npos ? std::string_view::npos
                                                                                         : equals - 2);
            const LongOption* option = longOption(name);
            if (option == nullptr || (equals != std::string_view::npos && option->value == Value::none)) {
                fail(unknownArgument(arg));
                continue;
            }
            std::optional<std::string> value;
            if (equals != std::string_view::npos) {
                value = std::string(arg.substr(equals + 1));
            } else if (option->value != Value::none && i + 1 < argc && argv[i + 1][0] != '-') {
                value = argv[++i];
            }
            if (option->value == Value::required && (!value || value->empty())) {
                fail("\"--" + std::string(option->name) + "\" needs a file name");
                continue;
            }
            if (option->name == "help") help = true;
            else if (option->name == "version") version = true;
            else if (option->name == "no-journal") line.noJournal = true;
            else if (option->name == "journal") line.journal = value;
            else if (option->name == "journals")
                modes.push_back(Mode::journals);
            else if (option->name == "no-library")
                line.noLibrary = true;
            else if (option->name == "library")
                line.library = value;
            else if (option->name == "import") {
                modes.push_back(Mode::importJournals);
                line.journals.push_back(*value);
            } else if (option->name == "export") {
                modes.push_back(Mode::exportLibrary);
            } else if (option->name == "results") {
                modes.push_back(Mode::results);
            } else if (option->name == "import-results") {
                modes.push_back(Mode::importResults);
                line.file = *value;
            } else {
                modes.push_back(option->name == "resume"   ? Mode::resume
                                : option->name == "report" ? Mode::report
                                : option->name == "csv"    ? Mode::csv
                                                           : Mode::explain);
                if (value) line.file = *value;
            }
        } else if (options && arg.size() > 1 && arg[0] == '-' &&
                   arg.find_first_not_of("hV", 1) == std::string_view::npos) {
            if (arg.find('h') != std::string_view::npos) help = true;
            if (arg.find('V') != std::string_view::npos) version = true;
        } else if (!modes.empty() && modes.back() == Mode::importJournals) {
            line.journals.emplace_back(arg);
        } else {
            fail(unknownArgument(arg));
        }
    }
    const bool explain = std::find(modes.begin(), modes.end(), Mode::explain) != modes.end();
    const bool journals = std::find(modes.begin(), modes.end(), Mode::journals) != modes.end();
    const bool library = std::any_of(modes.begin(), modes.end(), libraryMode);
    if (journals && (modes.size() > 1 || line.journal || line.noJournal))
        fail("--journals goes alone: it lists the journals and runs none");
    else if (modes.size() > 1)
        fail(library   ? "--import, --export, --results and --import-results are used one at a time, and not with another mode"
             : explain ? "--explain goes alone: not with --resume, --report or --csv"
                       : "--resume, --report and --csv are used one at a time");
    const bool batch = !modes.empty() && modes.front() != Mode::resume;
    if (line.journal && line.noJournal) fail("--journal and --no-journal do not go together");
    if ((line.journal || line.noJournal) && batch)
        fail(library   ? "--import, --export, --results and --import-results keep no journal"
             : explain ? "--explain keeps no journal"
                       : "--report and --csv keep no journal");
    if (line.library && line.noLibrary) fail("--library and --no-library do not go together");
    if ((line.library || line.noLibrary) && batch && !library)
        fail("--report, --csv, --explain and --journals use no card library");
    if (line.noLibrary && library)
        fail("--import, --export, --results and --import-results work on the card library; --no-library does not apply");
    if (line.journal && !modes.empty()) fail("--resume goes on in the journal it replays; --journal does not apply");
    if (line.noJournal && !batch && !modes.empty())
        fail("--resume goes on in the journal it replays; --no-journal does not apply");
    if (help) line.mode = Mode::help;
    else if (!line.problem.empty()) line.mode = Mode::unknown;
    else line.mode = version ? Mode::version : modes.empty() ? Mode::run : modes.front();
    return line;
}

void writeOut(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); }
void writeErr(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

int runBatch(zeltran::BatchKind kind, const std::string& file) {
    const zeltran::FileRead read = zeltran::readJournalFile(file);
    if (!read.bytes) {
        std::fprintf(stderr, "zeltran: %s: %s\n", zeltran::printable(file).c_str(), read.error.c_str());
        return failed;
    }
    // A replay creates no ZELTRAN.CFG.
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    const int status = zeltran::writeBatch(kind, file, *read.bytes, settingsFile, writeOut, writeErr);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zeltran: standard output could not be written\n", stderr);
        return failed;
    }
    return status;
}

std::optional<fs::path> stateFolder() { return zeltran::journalFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME")); }

// What the run on the terminal keeps its answers in, and what it replays.
struct RunJournal {
    std::unique_ptr<zeltran::JournalFile> file;
    std::vector<std::string> startNotice;
    // The lines the file holds before the run writes to it.
    int linesBefore = 0;
    std::optional<zeltran::JournalRead> replay;
    zeltran::ResumePlan plan;
    // A resumed run's settings, those its journal recorded; nothing: the
    // folder's ZELTRAN.CFG, not created (version 1). A new run reads the
    // folder's when it starts, as any run, and records them.
    std::optional<zeltran::RecordedSettings> settings;
    bool newRun = false;
};

std::string workingFolder() {
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string() : folder.string();
}

RunJournal newJournal(const CommandLine& line) {
    RunJournal journal;
    journal.newRun = true;
    if (line.noJournal) return journal;
    std::string reason;
    // The header goes with the first answer, once the settings are read.
    if (line.journal) {
        journal.file = zeltran::JournalFile::create(*line.journal);
        if (!journal.file) reason = zeltran::printable(*line.journal) + ": " + std::strerror(errno);
    } else if (const std::optional<fs::path> folder = stateFolder()) {
        journal.file = zeltran::createRunJournal(*folder, std::time(nullptr));
        if (!journal.file) reason = zeltran::printable(folder->string()) + ": " + std::strerror(errno);
    } else {
        reason = "neither XDG_STATE_HOME nor HOME names a folder for it";
    }
    if (!journal.file)
        journal.startNotice = {"The card journal could not be created -- going on without it.", "(" + reason + ")"};
    // Its header goes through the run's store with the first answer: no line is there before.
    journal.linesBefore = 0;
    return journal;
}

int linesOf(const fs::path& path) {
    const zeltran::FileRead read = zeltran::readJournalFile(path);
    return read.bytes ? static_cast<int>(std::count(read.bytes->begin(), read.bytes->end(), '\n')) : 0;
}

// The journal written last that holds an answer, whose run was started in
// this folder and has not come to its end, and that no other run holds. A
// journal of version 1 does not say where it was started: it is resumed
// only by its name.
std::optional<fs::path> newestJournal() {
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) return std::nullopt;
    const std::string here = workingFolder();
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    for (const fs::path& path : zeltran::journalsNewestFirst(*folder)) {
        if (zeltran::journalInUse(path)) continue;
        const zeltran::FileRead read = zeltran::readJournalFile(path);
        if (!read.bytes) continue;
        const zeltran::JournalRead journal = zeltran::readJournal(*read.bytes);
        if (journal.entries.empty() || !journal.header || journal.header->folder != here) continue;
        if (!zeltran::summarizeJournal(journal, settingsFile).finished) return path;
    }
    return std::nullopt;
}

int listJournals() {
    const std::optional<fs::path> folder = stateFolder();
    if (!folder) {
        std::fputs("zeltran: neither XDG_STATE_HOME nor HOME names the folder of the card journals\n", stderr);
        return failed;
    }
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    std::vector<zeltran::ListedJournal> journals;
    for (const fs::path& path : zeltran::journalsNewestFirst(*folder)) {
        zeltran::ListedJournal listed{path.filename().string(), {}, zeltran::journalInUse(path)};
        const zeltran::FileRead read = zeltran::readJournalFile(path);
        if (read.bytes) listed.summary = zeltran::summarizeJournal(zeltran::readJournal(*read.bytes), settingsFile);
        journals.push_back(std::move(listed));
    }
    writeOut(zeltran::journalListing(folder->string(), journals));
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("zeltran: standard output could not be written\n", stderr);
        return failed;
    }
    return ok;
}

// The journal to resume, ready to be replayed and continued; a message
// when there is none to resume.
std::optional<RunJournal> resumedJournal(const CommandLine& line, std::string& error) {
    fs::path path = line.file;
    bool picked = false;
    if (path.empty()) {
        const std::optional<fs::path> newest = newestJournal();
        if (!newest) {
            const std::optional<fs::path> folder = stateFolder();
            error = "no card journal to resume in " +
                    (folder ? zeltran::printable(folder->string()) : std::string("the state folder")) +
                    " that was started in this folder (zeltran --journals lists them)";
            return std::nullopt;
        }
        path = *newest;
        picked = true;
    }
    const std::string name = zeltran::printable(path.string()) + ": ";
    // Held from before it is read until the run ends: what is read is what
    // the run goes on from.
    std::unique_ptr<zeltran::JournalFile> file = zeltran::JournalFile::openToAppend(path);
    if (!file && errno == EWOULDBLOCK) {
        error = name + "the card journal is in use by another run";
        return std::nullopt;
    }
    const int openError = file ? 0 : errno;
    const zeltran::FileRead read = zeltran::readJournalFile(file ? file->path() : path);
    if (!read.bytes) {
        error = name + read.error;
        return std::nullopt;
    }
    RunJournal journal;
    journal.replay = zeltran::readJournal(*read.bytes);
    // Answers typed after a header that does not read would not read either.
    if (const auto& stop = journal.replay->stop;
        stop && ((stop->line == 1 && stop->fault != zeltran::JournalFault::cutShort) ||
                 (journal.replay->version == 2 && !journal.replay->header))) {
        error = name + "line " + std::to_string(stop->line) + " " + std::string(zeltran::journalFaultText(stop->fault));
        return std::nullopt;
    }
    if (journal.replay->header) journal.settings = journal.replay->header->settings;
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    journal.plan = zeltran::planResume(*journal.replay, *read.bytes, settingsFile);
    if (journal.plan.finished) {
        error = name + "the run of this journal came to its end; there is nothing to resume";
        return std::nullopt;
    }
    if (!file) {
        error = name + "cannot be opened to go on with it: " + std::strerror(openError);
        return std::nullopt;
    }
    if (journal.plan.stop && journal.plan.stop->cut && !file->replaceTail(*journal.plan.stop->cut, journal.plan.tail)) {
        error = name + "the lines that cannot be replayed could not be set aside: " +
                (errno == EMLINK ? "the journal has other names (hard links)" : std::strerror(errno));
        return std::nullopt;
    }
    // The program chose it, from its folder of journals: the notice says which.
    if (picked) {
        std::vector<std::string>& notice = journal.plan.notice;
        if (!notice.empty()) notice.insert(notice.begin(), "");
        notice.insert(notice.begin(), "Going on with the card journal " + zeltran::printable(path.filename().string()));
    }
    journal.file = std::move(file);
    journal.linesBefore = linesOf(path);
    return journal;
}

std::optional<fs::path> libraryPath(const CommandLine& line) {
    if (line.library) return fs::path(*line.library);
    return zeltran::defaultLibraryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// The card library, or nothing with the message why.
std::unique_ptr<zeltran::SqliteCardLibrary> openLibrary(const CommandLine& line, zeltran::SqliteCardLibrary::Use use,
                                                        std::string& error) {
    const std::optional<fs::path> path = libraryPath(line);
    if (!path) {
        error = "no place for the card library: neither XDG_DATA_HOME nor HOME is set";
        return nullptr;
    }
    // A folder that cannot be made is named when the file cannot be opened.
    if (!line.library && use == zeltran::SqliteCardLibrary::Use::write) zeltran::makeLibraryFolder(*path);
    try {
        return std::make_unique<zeltran::SqliteCardLibrary>(*path, use);
    } catch (const zeltran::LibraryFault& fault) {
        error = fault.message;
    }
    return nullptr;
}

bool flushOut() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fputs("zeltran: standard output could not be written\n", stderr);
    return false;
}

// A write past the file-size limit (ulimit -f) is then a failed write,
// which the library answers with its message, instead of the end of the
// program; a run on the terminal has its signal relay for that.
void writeFailuresAsFaults() { std::signal(SIGXFSZ, SIG_IGN); }

int runImport(const CommandLine& line) {
    writeFailuresAsFaults();
    std::string error;
    const auto library = openLibrary(line, zeltran::SqliteCardLibrary::Use::write, error);
    if (!library) {
        std::fprintf(stderr, "zeltran: %s\n", error.c_str());
        return failed;
    }
    // A replay creates no ZELTRAN.CFG.
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    int status = ok;
    for (const std::string& file : line.journals) {
        const zeltran::FileRead read = zeltran::readJournalFile(file);
        const std::string shown = zeltran::printable(file);
        if (!read.bytes) {
            std::fprintf(stderr, "zeltran: %s: %s\n", shown.c_str(), read.error.c_str());
            status = failed;
            continue;
        }
        try {
            std::error_code absoluteError;
            const fs::path name = fs::absolute(file, absoluteError);
            const zeltran::JournalImport import =
                zeltran::importJournal(*read.bytes, name.string(), settingsFile, *library);
            std::printf("%s: %s\n", shown.c_str(), zeltran::importCounts(import).c_str());
            if (import.problem) {
                std::fflush(stdout);
                std::fprintf(stderr, "zeltran: %s: %s\n", shown.c_str(), import.problem->c_str());
                status = failed;
            }
        } catch (const zeltran::LibraryFault& fault) {
            std::fflush(stdout);
            std::fprintf(stderr, "zeltran: %s\n", fault.message.c_str());
            status = failed;
        }
    }
    return flushOut() ? status : failed;
}

int runExport(const CommandLine& line) {
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    // No library yet: no races.
    if (!line.library && path && !fs::exists(*path, missing)) {
        writeOut(zeltran::libraryCsvHeader());
        return flushOut() ? ok : failed;
    }
    std::string error;
    const auto library = openLibrary(line, zeltran::SqliteCardLibrary::Use::read, error);
    try {
        if (library) zeltran::exportLibrary(*library, writeOut);
    } catch (const zeltran::LibraryFault& fault) {
        error = fault.message;
    }
    if (!error.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "zeltran: %s\n", error.c_str());
        return failed;
    }
    return flushOut() ? ok : failed;
}

int runImportResults(const CommandLine& line) {
    writeFailuresAsFaults();
    const zeltran::FileRead read = zeltran::readJournalFile(line.file);
    const std::string shown = zeltran::printable(line.file);
    if (!read.bytes) {
        std::fprintf(stderr, "zeltran: %s: %s\n", shown.c_str(), read.error.c_str());
        return failed;
    }
    std::string error;
    const auto library = openLibrary(line, zeltran::SqliteCardLibrary::Use::write, error);
    try {
        if (library) {
            const zeltran::ResultsImport import = zeltran::importResults(*read.bytes, *library);
            if (import.problem) {
                error = shown + ": " + *import.problem + "; nothing was imported";
            } else {
                std::printf("%s: results of %d %s stored\n", shown.c_str(), import.races,
                            import.races == 1 ? "race" : "races");
            }
        }
    } catch (const zeltran::LibraryFault& fault) {
        error = fault.message;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zeltran: %s\n", error.c_str());
        return failed;
    }
    return flushOut() ? ok : failed;
}

// The results dialogue, on the terminal, on a library that is there.
int runResults(const CommandLine& line) {
    const std::optional<fs::path> path = libraryPath(line);
    std::error_code missing;
    if (path && !fs::exists(*path, missing)) {
        std::fprintf(stderr, "zeltran: %s: no card library yet; a run or an --import makes it\n",
                     zeltran::printable(path->string()).c_str());
        return failed;
    }
    zeltran::TerminalSession session;
    std::string error;
    const auto library = openLibrary(line, zeltran::SqliteCardLibrary::Use::write, error);
    zeltran::CursesDisplay display(session.unicode(), session.colour());
    zeltran::RealClock clock;
    zeltran::TerminalKeys keys(session, display, clock);
    zeltran::CupsPrinter printer;
    zeltran::ResultsFileSystem files;
    zeltran::SettingsFileSystem settingsFile(zeltran::SettingsFileSystem::WhenMissing::leave);
    zeltran::Console console(zeltran::Devices{display, keys, clock, printer, files, settingsFile});
    int status = failed;
    bool terminalLost = false;
    try {
        if (library) {
            zeltran::enterResults(console, *library);
            status = ok;
        }
    } catch (const zeltran::TerminalLost&) {
        terminalLost = true;
    } catch (const zeltran::Interrupted&) {
    } catch (const zeltran::LibraryFault& fault) {
        error = fault.message;
    } catch (const std::exception& e) {
        error = e.what();
    }
    session.restore(terminalLost || !library ? std::string()
                                             : zeltran::screenTranscript(console.screen(), session.unicode()));
    if (!error.empty()) std::fprintf(stderr, "zeltran: %s\n", error.c_str());
    return status;
}

constexpr const char* libraryNotice = "The card library could not be opened -- going on without it.";

// The card library of a run on the terminal: none with --no-library, and
// none, with a notice and the reason, when it cannot be opened.
struct RunLibrary {
    std::unique_ptr<zeltran::SqliteCardLibrary> library;
    std::string error;
};

RunLibrary runLibrary(const CommandLine& line) {
    RunLibrary library;
    if (!line.noLibrary) library.library = openLibrary(line, zeltran::SqliteCardLibrary::Use::write, library.error);
    return library;
}

int runOnTerminal(RunJournal journal, const CommandLine& line) {
    zeltran::TerminalSession session;
    // Opened under the session's signal relay: a write past the file-size
    // limit then fails as a write, and the run goes on without the library.
    const RunLibrary library = runLibrary(line);
    zeltran::CursesDisplay display(session.unicode(), session.colour());
    zeltran::RealClock clock;
    zeltran::TerminalKeys keys(session, display, clock);
    zeltran::CupsPrinter printer;
    printer.giveUpWhen(session.wakeFd(), [&session] { return session.endingSignalPending(); });
    zeltran::ResultsFileSystem files;
    zeltran::SettingsFileSystem folderFile(journal.newRun ? zeltran::SettingsFileSystem::WhenMissing::create
                                                          : zeltran::SettingsFileSystem::WhenMissing::leave);
    zeltran::RecordingSettingsFile newRunFile(folderFile, [&folderFile] { return folderFile.wasMissing(); });
    std::optional<zeltran::RecordedSettingsFile> recorded;
    if (journal.settings) recorded.emplace(*journal.settings);
    zeltran::SettingsFile& settingsFile = journal.newRun ? static_cast<zeltran::SettingsFile&>(newRunFile)
                                          : recorded     ? static_cast<zeltran::SettingsFile&>(*recorded)
                                                         : folderFile;
    std::optional<zeltran::LibraryTap> tap;
    zeltran::JournalStore* store = journal.file.get();
    if (library.library) {
        // A new journal is made with its first answer: its name is asked for late.
        tap.emplace(*library.library, [&file = journal.file] {
            std::error_code absoluteError;
            return file ? fs::absolute(file->path(), absoluteError).string() : std::string();
        });
        if (journal.file) store = tap->counting(*journal.file, journal.linesBefore);
        if (journal.replay) tap->replays(*journal.replay, journal.plan.replayLimit);
    }
    zeltran::JournaledRun run(zeltran::Devices{display, keys, clock, printer, files, settingsFile}, store,
                              std::move(journal.replay), journal.plan.replayLimit);
    if (journal.newRun) {
        run.setJournalHeader([&newRunFile] {
            return zeltran::journalHeader({workingFolder(), newRunFile.recorded()});
        });
    }
    if (!library.error.empty()) journal.startNotice.push_back(libraryNotice);
    run.setStartNotice(std::move(journal.startNotice));
    run.setResumeNotice(std::move(journal.plan.notice));

    int status = failed;
    bool terminalLost = false;
    std::string error;
    try {
        zeltran::RaceRated raceRated;
        if (tap) {
            raceRated = [&tap](const zeltran::RaceCard& card, const zeltran::HorseTable& table,
                               std::int16_t ratedCount) { tap->raceRated(card, table, ratedCount); };
        }
        status = run.run(raceRated) == zeltran::RunEnd::farewell ? ok : failed;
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
    session.restore(terminalLost ? std::string()
                                 : zeltran::screenTranscript(run.console().screen(), session.unicode()));
    if (!error.empty()) std::fprintf(stderr, "zeltran: %s\n", error.c_str());
    if (journal.file && journal.file->stopped()) {
        const char* why = std::strerror(journal.file->error());
        if (journal.file->path().empty())
            std::fprintf(stderr, "zeltran: the card journal could not be created: %s\n", why);
        else
            std::fprintf(stderr, "zeltran: %s: the card journal stopped: %s; later answers are not in it\n",
                         zeltran::printable(journal.file->path().string()).c_str(), why);
    }
    if (!library.error.empty()) std::fprintf(stderr, "zeltran: %s\n", library.error.c_str());
    if (tap) {
        for (const std::string& fault : tap->faults()) std::fprintf(stderr, "zeltran: %s\n", fault.c_str());
    }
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
            std::fprintf(stderr, "zeltran: %s\nTry \"zeltran --help\" for more information.\n", line.problem.c_str());
            return badArguments;
        case Mode::report:
            return runBatch(zeltran::BatchKind::report, line.file);
        case Mode::csv:
            return runBatch(zeltran::BatchKind::csv, line.file);
        case Mode::explain:
            return runBatch(zeltran::BatchKind::explain, line.file);
        case Mode::journals: return listJournals();
        case Mode::importJournals: return runImport(line);
        case Mode::exportLibrary: return runExport(line);
        case Mode::importResults: return runImportResults(line);
        case Mode::results:
        case Mode::run:
        case Mode::resume:
            break;
    }
    if (!isatty(STDIN_FILENO)) {
        std::fputs("zeltran: standard input is not a terminal; run it in a terminal window.\n", stderr);
        return failed;
    }
    if (line.mode == Mode::results) return runResults(line);
    try {
        RunJournal journal;
        if (line.mode == Mode::resume) {
            std::string error;
            std::optional<RunJournal> resumed = resumedJournal(line, error);
            if (!resumed) {
                std::fprintf(stderr, "zeltran: %s\n", error.c_str());
                return failed;
            }
            journal = std::move(*resumed);
        } else {
            journal = newJournal(line);
        }
        return runOnTerminal(std::move(journal), line);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zeltran: %s\n", e.what());
        return failed;
    }
}
