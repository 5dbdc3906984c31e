#include "journal/journal_format.hpp"

namespace zeltran {

std::string journalHeader() {
    std::string header(journalFormatLine);
    header +=
        "\n# One answer a line, as typed: \"key: answer\". Quotes keep blanks at the ends;"
        "\n# inside them \\\" is a quote and \\\\ a backslash. Lines starting with # are notes.\n";
    return header;
}

bool isJournalKey(std::string_view key) {
    if (key.empty()) return false;
    for (const char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

std::string journalLine(std::string_view key, std::string_view answer) {
    std::string line(key);
    line += ": ";
    const bool quoted = answer.empty() || answer.front() == ' ' || answer.back() == ' ' || answer.front() == '"';
    if (!quoted) {
        line += answer;
    } else {
        line += '"';
        for (const char c : answer) {
            if (c == '"' || c == '\\') line += '\\';
            line += c;
        }
        line += '"';
    }
    line += '\n';
    return line;
}

}  // namespace zeltran
