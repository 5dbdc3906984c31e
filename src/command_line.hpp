#pragma once
// The command line: the options, what each does, and the one mode it asks
// for; read as GNU tools read theirs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pastperf/pp_rules.hpp"

namespace zeltran {

// A mode is one entry of the option table and one of the mode table; the
// last one is pastPerformances.
enum class Mode {
    run,
    help,
    version,
    unknown,
    resume,
    report,
    csv,
    explain,
    journals,
    importJournals,
    exportLibrary,
    results,
    importResults,
    stats,
    odds,
    card,
    pastPerformances,
};

struct CommandLine {
    Mode mode = Mode::run;
    std::string problem;             // for Mode::unknown, the whole message line
    std::string file;                // of --resume, --report, --csv, --explain, --import-results, --odds, --card
    std::vector<std::string> files;  // of --import and --pp
    std::optional<std::string> journal;
    bool noJournal = false;
    std::optional<std::string> library;
    bool noLibrary = false;
    // --stats: which races (the dates as typed, mm/dd/yy), and the model too;
    // --stats and --odds: CSV instead of text.
    std::optional<std::string> track;
    std::optional<std::string> since;
    std::optional<std::string> until;
    bool sprints = false;
    bool routes = false;
    bool model = false;
    bool csvOut = false;
    // --pp: how many past races the PCR totals use.
    std::optional<std::string> ppRacesGiven;
    int ppRaces = pastperf::defaultPcrRaces;
};

extern const std::string_view usageText;

// Short options may be bundled (-hV), a long one may be shortened while it
// stays unambiguous (--vers), a value follows as the next argument or after
// '=', "--" ends the options, and --help anywhere wins. The program takes
// no other argument, but the journals of --import.
CommandLine readCommandLine(int argc, char** argv);

}  // namespace zeltran
