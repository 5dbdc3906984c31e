#include "journal/journal_reader.hpp"

#include "console/console.hpp"
#include "journal/journal_format.hpp"

namespace zeltran {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A quoted answer, the opening quote already taken; nothing when the
// quotes are not closed, an escape is unknown or text follows them.
std::optional<std::string> unquoted(std::string_view text) {
    std::string answer;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (!trimmed(text.substr(i + 1)).empty()) return std::nullopt;
            return answer;
        }
        if (c == '\\') {
            if (++i == text.size() || (text[i] != '"' && text[i] != '\\')) return std::nullopt;
        }
        answer += text[i];
    }
    return std::nullopt;
}

struct Parsed {
    std::optional<JournalFault> fault;
    std::optional<JournalEntry> entry;  // nothing for notes and blank lines
};

Parsed parseLine(std::string_view line) {
    for (const char c : line)
        if ((static_cast<unsigned char>(c) < ' ' && c != '\t') || c == '\x7f') return {JournalFault::notText, {}};
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') return {};

    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isJournalKey(text.substr(0, colon))) return {JournalFault::noKey, {}};
    JournalEntry entry;
    entry.key = std::string(text.substr(0, colon));
    const std::string_view rest = trimmed(text.substr(colon + 1));
    if (!rest.empty() && rest.front() == '"') {
        std::optional<std::string> answer = unquoted(rest.substr(1));
        if (!answer) return {JournalFault::badQuotes, {}};
        entry.answer = std::move(*answer);
    } else {
        entry.answer = std::string(rest);
    }
    if (entry.answer.size() > Console::maxAnswerLength) return {JournalFault::tooLong, {}};
    for (const char c : entry.answer)
        if (!isTypable(c)) return {JournalFault::untypable, {}};
    return {std::nullopt, std::move(entry)};
}

std::optional<JournalFault> formatFault(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (text == journalFormatLine) return std::nullopt;
    if (text.starts_with(journalFormatName) && text.substr(journalFormatName.size()).starts_with(' '))
        return JournalFault::unknownVersion;
    return JournalFault::notAJournal;
}

}  // namespace

JournalRead readJournal(std::string_view text) {
    JournalRead read;
    std::size_t start = 0;
    for (int number = 1;; ++number) {
        const auto stop = [&](JournalFault fault) {
            read.stop = JournalStop{fault, number, start};
            return read;
        };
        read.endLine = number;
        if (start == text.size()) {
            if (number == 1) return stop(JournalFault::notAJournal);
            return read;
        }
        const std::size_t newline = text.find('\n', start);
        std::string_view line = text.substr(start, newline == std::string_view::npos ? text.size() - start
                                                                                      : newline - start);
        // A line end from an editor that writes CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (const std::optional<JournalFault> fault = formatFault(line)) return stop(*fault);
        }
        const Parsed parsed = number == 1 ? Parsed{} : parseLine(line);
        if (parsed.fault == JournalFault::notText) return stop(*parsed.fault);
        // The last line of a file cut while it was written: whatever it
        // reads as, its answer may have lost characters.
        if (newline == std::string_view::npos) return stop(JournalFault::cutShort);
        if (parsed.fault) return stop(*parsed.fault);
        if (parsed.entry) {
            read.entries.push_back(*parsed.entry);
            read.entries.back().line = number;
            read.entries.back().start = start;
            read.entries.back().end = newline + 1;
        }
        start = newline + 1;
    }
}

std::string_view journalFaultText(JournalFault fault) {
    switch (fault) {
    case JournalFault::notAJournal:
        return "is not the first line of a card journal (\"zeltran card journal 1\")";
    case JournalFault::unknownVersion:
        return "names a version of the card journal this program does not read";
    case JournalFault::notText:
        return "holds a byte that is not text";
    case JournalFault::cutShort:
        return "is cut short: the file ends inside it";
    case JournalFault::noKey:
        return "does not start with a question key and a colon (\"key: answer\")";
    case JournalFault::badQuotes:
        return "has a quoted answer that is not closed, an unknown \\ escape or text after the quote";
    case JournalFault::tooLong:
        return "has an answer longer than 255 characters";
    case JournalFault::untypable:
        return "has an answer with a character that cannot be typed";
    }
    return "is not understood";
}

}  // namespace zeltran
