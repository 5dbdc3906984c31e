#pragma once
// The command line: the modes and the options beside them, read as GNU
// tools read theirs. What each mode and option is lives in one table
// (mode_table.cpp); this is its shape and the line read by it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pastperf/pp_rules.hpp"

namespace zeltran {

struct ModeEntry;

struct CommandLine {
    const ModeEntry* mode = nullptr;  // what runs; none when the line is refused
    std::string problem;              // not empty: the line is refused, and this is the whole message line
    std::string file;                 // of --resume, --report, --csv, --explain, --import-results, --odds, --card
    std::vector<std::string> files;   // of --import and --pp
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
    // --odds: the tote board before post, a CSV file.
    std::optional<std::string> tote;
    // --odds and --card: an overlay's least edge, as given and as read.
    std::optional<std::string> edgeGiven;
    std::optional<double> edge;
    // --pp: how many past races the PCR totals use.
    std::optional<std::string> ppRacesGiven;
    int ppRaces = pastperf::defaultPcrRaces;
};

enum class Value { none, required, optional };

// The options that set a field of the line beside a mode, in the order a
// line is checked for them.
enum class Setting {
    journal,
    noJournal,
    library,
    noLibrary,
    csvOut,
    track,
    sprints,
    routes,
    model,
    since,
    until,
    tote,
    edge,
    ppRaces
};

// Which settings a mode takes.
class SettingSet {
public:
    constexpr SettingSet() = default;
    constexpr SettingSet(Setting setting) : bits_(1u << static_cast<unsigned>(setting)) {}
    constexpr bool has(Setting setting) const { return (bits_ & SettingSet(setting).bits_) != 0; }
    constexpr SettingSet operator|(SettingSet other) const { return fromBits(bits_ | other.bits_); }

private:
    static constexpr SettingSet fromBits(unsigned bits) {
        SettingSet settings;
        settings.bits_ = bits;
        return settings;
    }
    unsigned bits_ = 0;
};

constexpr SettingSet operator|(Setting a, Setting b) { return SettingSet(a) | SettingSet(b); }

// An option that sets a field.
struct SettingEntry {
    Setting setting;
    const char* name;  // its long option
    Value value = Value::none;
    bool CommandLine::*flag = nullptr;
    std::optional<std::string> CommandLine::*text = nullptr;
    // What a required value is, for the message when it is missing.
    const char* needs = "a file name";
    // A value a second one would silently replace: refused.
    bool once = false;
    // Its option is a mode's, given without a value (--csv of --stats).
    bool bareMode = false;
    // Its words beside a mode that does not take it and has none of its own.
    std::string_view refused = {};
    // Once the mode takes it: its value and the options before it it does
    // not go with; the problem, or nothing.
    std::string (*check)(CommandLine& line) = nullptr;
};

// Modes used one at a time.
struct Family {
    // Its words for two modes given, one of them its.
    std::string_view together = {};
    // SettingSet it refuses in the same words, before every other check.
    SettingSet alsoRefuses = {};
};

// --help and --version: any other mode gives way to them, and to --help
// even a refused line.
enum class Wins { no, overModes, overAll };

// A mode, as tmux's cmd_entry is a command: all the program knows of it.
struct ModeEntry {
    const char* name = nullptr;  // its long option; none for the plain run
    char shortName = 0;
    Value value = Value::none;
    const char* needs = "a file name";
    // The arguments after it that are no options are more of its values.
    bool more = false;
    // Given without a value, it is this setting instead.
    std::optional<Setting> bare = {};
    Wins wins = Wins::no;
    const Family* family = nullptr;
    SettingSet takes = {};
    // Its words for --journal or --no-journal, and for --library or
    // --no-library, that it does not take.
    std::string_view keepsNoJournal = {};
    std::string_view usesNoLibrary = {};
    // Its part of the usage lines, and whether it goes on the line before
    // it after " | ".
    std::string_view usage = {};
    bool sameLine = false;
    int (*run)(const CommandLine& line) = nullptr;
};

// The usage lines of the modes and the help below them.
const std::string& usageText();

// Short options may be bundled (-hV), a long one may be shortened while it
// stays unambiguous (--vers), a value follows as the next argument or after
// '=', "--" ends the options, and --help anywhere wins. The program takes
// no other argument, but the journals of --import.
CommandLine readCommandLine(int argc, char** argv);

}  // namespace zeltran
