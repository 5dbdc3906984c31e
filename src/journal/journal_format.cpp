#include "journal/journal_format.hpp"

namespace zeltran {
namespace {

std::string withNote(std::string_view formatLine) {
    std::string header(formatLine);
    header +=
        "\n# One answer a line, as typed: \"key: answer\". Quotes keep blanks at the ends;"
        "\n# inside them \\\" is a quote and \\\\ a backslash. Lines starting with # are notes.\n";
    return header;
}

bool needsQuotes(std::string_view value) {
    if (value.empty() || value.front() == ' ' || value.back() == ' ' || value.front() == '"') return true;
    for (const char c : value)
        if (!isTypable(c)) return true;
    return false;
}

std::string line(std::string_view key, std::string_view value) {
    std::string text(key);
    text += ": ";
    if (!needsQuotes(value)) {
        text += value;
    } else {
        constexpr char hex[] = "0123456789abcdef";
        text += '"';
        for (const char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            if (!isTypable(c)) {
                text += "\\x";
                text += hex[byte >> 4];
                text += hex[byte & 0xf];
                continue;
            }
            if (c == '"' || c == '\\') text += '\\';
            text += c;
        }
        text += '"';
    }
    text += '\n';
    return text;
}

}  // namespace

std::string_view settingsFileStateText(SettingsFileState state) {
    switch (state) {
        case SettingsFileState::read: return "read";
        case SettingsFileState::missing: return "missing";
        case SettingsFileState::unreadable: return "unreadable";
    }
    return "read";
}

std::string journalHeader(const JournalHeader& header, int version) {
    std::string text = withNote(version == 3 ? journalFormatLine3 : journalFormatLine2);
    if (version == 3) {
        text +=
            "# A morning-line line after a horse's name is its odds to 1 from the past-\n"
            "# performance file; no question asks it.\n";
    }
    text +=
        "# The folder the run was started in, and its ZELTRAN.CFG as read (read, missing\n"
        "# or unreadable, then the texts of its four records): a replay uses these.\n";
    text += journalHeaderLine(journalHeaderKeys[0], header.folder);
    text += journalHeaderLine(journalHeaderKeys[1], settingsFileStateText(header.settings.file));
    for (std::size_t i = 0; i < header.settings.records.size(); ++i)
        text += journalHeaderLine(journalHeaderKeys[2 + i], header.settings.records[i]);
    return text;
}

std::string journalHeader() { return withNote(journalFormatLine1); }

bool isJournalKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

// Answers are typable, so the two writers agree on them.
std::string journalLine(std::string_view key, std::string_view answer) { return line(key, answer); }

std::string journalHeaderLine(std::string_view key, std::string_view value) { return line(key, value); }

}  // namespace zeltran
