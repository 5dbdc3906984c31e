#pragma once
// The card journal as text: a first line naming the format and its
// version, then one answer a line, "key: answer", with notes on lines of
// their own that start with '#'. From version 2 a header follows the
// first line: the folder of the run and its settings file as read.
#include <array>
#include <string>
#include <string_view>

#include "console/journal_keys.hpp"

namespace zeltran {

constexpr std::string_view journalFormatLine1 = "zeltran card journal 1";
constexpr std::string_view journalFormatLine2 = "zeltran card journal 2";
// Version 2 with a morning-line line after a horse's name: the journals of
// --pp. A reader of version 2 stops at such a line; it refuses version 3.
constexpr std::string_view journalFormatLine3 = "zeltran card journal 3";
// A format line with another version starts with this.
constexpr std::string_view journalFormatName = "zeltran card journal";

// The note the journals of --pp keep before an answer that a rule of the
// past-performance file decided, then the rule's words; --explain shows
// them beside the figure.
constexpr std::string_view fileReasonNote = "from the file: ";

// ZELTRAN.CFG as a run found it.
enum class SettingsFileState { read, missing, unreadable };

struct RecordedSettings {
    SettingsFileState file = SettingsFileState::missing;
    // The texts of its four records as read (sprint factor, route factor,
    // pause, flag), whatever bytes they hold; empty when not read.
    std::array<std::string, 4> records;

    bool operator==(const RecordedSettings&) const = default;
};

struct JournalHeader {
    // The working folder the run was started in.
    std::string folder;
    RecordedSettings settings;

    bool operator==(const JournalHeader&) const = default;
};

// The keys of the header lines, in the order they come.
constexpr std::array<std::string_view, 6> journalHeaderKeys = {
    keyName(JournalKey::folder),      keyName(JournalKey::settingsFile), keyName(JournalKey::sprintFactor),
    keyName(JournalKey::routeFactor), keyName(JournalKey::pause),        keyName(JournalKey::settingsFlag)};

std::string_view settingsFileStateText(SettingsFileState state);

// The format line of version 2 (or 3), a note on how to read and edit the
// lines, and the header lines.
std::string journalHeader(const JournalHeader& header, int version = 2);
// The format line of version 1 and the note: a journal that records no
// settings, as the program wrote them before version 2.
std::string journalHeader();

// Letters a-z, digits and '-', at least one.
bool isJournalKey(std::string_view key);

// A character the keyboard can put into an answer.
constexpr bool isTypable(char c) { return c >= ' ' && c <= '~'; }

// One line, ending in '\n'. The answer stands as typed, unless quotes are
// needed to keep it exact: when it is empty, starts or ends with a blank,
// or starts with a quote. Inside quotes \" and \\ stand for " and \.
// The key must be a journal key and every character of the answer typable.
std::string journalLine(std::string_view key, std::string_view answer);

// A header line: as journalLine, but any byte may be in the value; one that
// cannot be typed is quoted as \xHH (two hex digits).
std::string journalHeaderLine(std::string_view key, std::string_view value);

}  // namespace zeltran
