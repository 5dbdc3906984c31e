#include "journal/journal_reader.hpp"

#include <array>
#include <utility>

#include "console/answer_journal.hpp"
#include "console/journal_keys.hpp"
#include "journal/journal_format.hpp"

namespace zeltran {
namespace {

static_assert(maxAnswerLength <= UINT8_MAX);

// Every line looks its key up: an open-addressed table of the keys' places.
constexpr std::size_t keyTableSize = 256;
static_assert(journalKeys.size() < keyTableSize / 2);

constexpr std::size_t keyHash(std::string_view key) {
    const auto byte = [&](std::size_t i) { return static_cast<std::size_t>(static_cast<unsigned char>(key[i])); };
    return (key.size() * 31 + byte(0) * 7 + byte(key.size() - 1) * 3 + byte(key.size() / 2)) % keyTableSize;
}

// Each slot a key's place plus one; 0 is empty.
constexpr auto keyTable = [] {
    std::array<std::uint8_t, keyTableSize> table{};
    for (std::size_t i = 0; i < journalKeys.size(); ++i) {
        std::size_t at = keyHash(journalKeys[i].key);
        while (table[at] != 0) at = (at + 1) % keyTableSize;
        table[at] = static_cast<std::uint8_t>(i + 1);
    }
    return table;
}();

// The place of a key that is not empty; nothing for one of no question.
std::optional<std::uint32_t> keyPlace(std::string_view key) {
    for (std::size_t at = keyHash(key); keyTable[at] != 0; at = (at + 1) % keyTableSize) {
        const std::uint32_t place = keyTable[at] - 1u;
        if (journalKeys[place].key == key) return place;
    }
    return std::nullopt;
}

// The lines of the text, by their ends: room for every answer at once.
std::size_t lineCount(std::string_view text) {
    std::size_t lines = 0;
    for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) ++lines;
    return lines;
}

std::uint32_t place(std::size_t at) { return static_cast<std::uint32_t>(at); }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A quoted answer, the opening quote already taken, into `answer`; false
// when the quotes are not closed, an escape is unknown or text follows them.
bool unquoted(std::string_view text, std::string& answer) {
    answer.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') return trimmed(text.substr(i + 1)).empty();
        if (c == '\\') {
            if (++i == text.size() || (text[i] != '"' && text[i] != '\\')) return false;
        }
        answer += text[i];
    }
    return false;
}

struct Parsed {
    std::optional<JournalFault> fault;
    // Nothing for notes and blank lines. The answer is in the line, or in
    // the scratch text when it was quoted.
    std::optional<std::pair<std::string_view, std::string_view>> keyAndAnswer;
};

// A control byte, or a carriage return left inside the line: a file from
// an editor that ends lines with CR alone.
std::optional<JournalFault> textFault(std::string_view line) {
    bool cr = false;
    for (const char c : line) {
        if ((static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\r') || c == '\x7f')
            return JournalFault::notText;
        cr = cr || c == '\r';
    }
    return cr ? std::optional(JournalFault::loneCr) : std::nullopt;
}

// "key: rest" with the key checked and the rest trimmed; nothing for a
// note or a blank line.
struct Split {
    std::optional<JournalFault> fault;
    std::optional<std::pair<std::string_view, std::string_view>> keyAndRest;
};

Split split(std::string_view line) {
    if (const std::optional<JournalFault> fault = textFault(line)) return {fault, {}};
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() == '#') return {};
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || !isJournalKey(text.substr(0, colon))) return {JournalFault::noKey, {}};
    return {std::nullopt, std::pair{text.substr(0, colon), trimmed(text.substr(colon + 1))}};
}

Parsed parseLine(std::string_view line, std::string& scratch) {
    const Split parts = split(line);
    if (parts.fault || !parts.keyAndRest) return {parts.fault, {}};
    const auto [key, rest] = *parts.keyAndRest;
    std::string_view answer = rest;
    if (!rest.empty() && rest.front() == '"') {
        if (!unquoted(rest.substr(1), scratch)) return {JournalFault::badQuotes, {}};
        answer = scratch;
    }
    if (answer.size() > maxAnswerLength) return {JournalFault::tooLong, {}};
    for (const char c : answer)
        if (!isTypable(c)) return {JournalFault::untypable, {}};
    return {std::nullopt, std::pair{key, answer}};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A header value: as an answer, and inside quotes \xHH for any byte.
std::optional<std::string> headerValue(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') return std::string(rest);
    std::string value;
    for (std::size_t i = 1; i < rest.size(); ++i) {
        const char c = rest[i];
        if (c == '"') {
            if (!trimmed(rest.substr(i + 1)).empty()) return std::nullopt;
            return value;
        }
        if (c != '\\') {
            value += c;
            continue;
        }
        if (++i == rest.size()) return std::nullopt;
        if (rest[i] == '"' || rest[i] == '\\') {
            value += rest[i];
        } else if (rest[i] == 'x' && i + 2 < rest.size() && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
            value += static_cast<char>(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<SettingsFileState> settingsFileState(std::string_view text) {
    for (const SettingsFileState state :
         {SettingsFileState::read, SettingsFileState::missing, SettingsFileState::unreadable})
        if (text == settingsFileStateText(state)) return state;
    return std::nullopt;
}

// The next line of the header, into `header`: field `index` of it.
std::optional<JournalFault> parseHeaderLine(std::string_view line, std::size_t index, JournalHeader& header,
                                            bool& taken) {
    taken = false;
    const Split parts = split(line);
    if (parts.fault || !parts.keyAndRest) return parts.fault;
    const auto [key, rest] = *parts.keyAndRest;
    std::optional<std::string> value = headerValue(rest);
    if (key != journalHeaderKeys[index] || !value) return JournalFault::badHeader;
    taken = true;
    if (index == 0) {
        header.folder = std::move(*value);
    } else if (index == 1) {
        const std::optional<SettingsFileState> state = settingsFileState(*value);
        if (!state) return JournalFault::badHeader;
        header.settings.file = *state;
    } else {
        header.settings.records[index - 2] = std::move(*value);
    }
    return std::nullopt;
}

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

std::optional<JournalFault> formatFault(std::string_view line, int& version) {
    if (line.starts_with(byteOrderMark)) return JournalFault::byteOrderMark;
    std::string_view text = trimmed(line);
    // Lines that end in CR alone make the whole file one line.
    const std::size_t cr = text.find('\r');
    if (cr != std::string_view::npos) {
        const std::string_view first = trimmed(text.substr(0, cr));
        if (first == journalFormatLine1 || first == journalFormatLine2 || first == journalFormatLine3)
            return JournalFault::loneCr;
    }
    version = text == journalFormatLine1 ? 1 : text == journalFormatLine2 ? 2 : text == journalFormatLine3 ? 3 : 0;
    if (version != 0) return std::nullopt;
    if (text.starts_with(journalFormatName) && text.substr(journalFormatName.size()).starts_with(' '))
        return JournalFault::unknownVersion;
    return JournalFault::notAJournal;
}

}  // namespace

JournalEntry JournalEntries::operator[](std::size_t i) const {
    const Slot& slot = slots_[i];
    const std::string_view key =
        slot.key < journalKeys.size() ? journalKeys[slot.key].key : otherKeys_[slot.key - journalKeys.size()];
    return {key, std::string_view(answers_).substr(slot.answerAt, slot.answerSize), static_cast<int>(slot.line),
            slot.start, slot.end};
}

void JournalEntries::add(const JournalEntry& entry) {
    const std::optional<std::uint32_t> known = keyPlace(entry.key);
    // A key the program does not know ends a replay: there are few of them.
    if (!known) otherKeys_.emplace_back(entry.key);
    slots_.push_back({place(static_cast<std::size_t>(entry.line)), place(entry.start), place(entry.end),
                      place(answers_.size()), known ? *known : place(journalKeys.size() + otherKeys_.size() - 1),
                      static_cast<std::uint8_t>(entry.answer.size())});
    answers_ += entry.answer;
}

void JournalNotes::add(const JournalNote& note) {
    slots_.push_back({place(static_cast<std::size_t>(note.line)), place(texts_.size()), place(note.text.size())});
    texts_ += note.text;
}

JournalRead readJournal(std::string_view text) {
    JournalRead read;
    if (text.size() > longestJournalText) text = text.substr(0, longestJournalText);
    read.entries.reserve(lineCount(text));
    std::string scratch;
    JournalHeader header;
    std::size_t headerLines = 0;
    const auto inHeader = [&] { return read.version >= 2 && headerLines < journalHeaderKeys.size(); };
    std::size_t start = 0;
    for (int number = 1;; ++number) {
        const auto stop = [&](JournalFault fault) {
            read.stop = JournalStop{fault, number, start};
            return read;
        };
        read.endLine = number;
        if (start == text.size()) {
            if (number == 1) return stop(JournalFault::notAJournal);
            if (inHeader()) return stop(JournalFault::badHeader);
            return read;
        }
        const std::size_t newline = text.find('\n', start);
        std::string_view line =
            text.substr(start, newline == std::string_view::npos ? text.size() - start : newline - start);
        // A line end from an editor that writes CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (number == 1) {
            if (const std::optional<JournalFault> fault = formatFault(line, read.version)) return stop(*fault);
        }
        Parsed parsed;
        bool headerLine = false;
        if (number > 1 && inHeader()) {
            parsed.fault = parseHeaderLine(line, headerLines, header, headerLine);
        } else if (number > 1) {
            parsed = parseLine(line, scratch);
        }
        if (parsed.fault == JournalFault::notText) return stop(*parsed.fault);
        // The last line of a file cut while it was written: whatever it
        // reads as, its answer may have lost characters.
        if (newline == std::string_view::npos) return stop(JournalFault::cutShort);
        if (parsed.fault) return stop(*parsed.fault);
        if (headerLine && ++headerLines == journalHeaderKeys.size()) read.header = header;
        if (!parsed.keyAndAnswer && number > 1) {
            const std::string_view note = trimmed(line);
            if (!note.empty() && note.front() == '#') read.notes.add({trimmed(note.substr(1)), number});
        }
        if (parsed.keyAndAnswer)
            read.entries.add({parsed.keyAndAnswer->first, parsed.keyAndAnswer->second, number, start, newline + 1});
        start = newline + 1;
    }
}

std::string_view journalFaultText(JournalFault fault) {
    switch (fault) {
        case JournalFault::notAJournal: return "is not the first line of a card journal (\"zeltran card journal 2\")";
        case JournalFault::unknownVersion: return "names a version of the card journal this program does not read";
        case JournalFault::notText: return "holds a byte that is not text";
        case JournalFault::cutShort: return "is cut short: the file ends inside it";
        case JournalFault::noKey: return "does not start with a question key and a colon (\"key: answer\")";
        case JournalFault::badQuotes:
            return "has a quoted answer that is not closed, an unknown \\ escape or text after the quote";
        case JournalFault::tooLong: return "has an answer longer than 255 characters";
        case JournalFault::untypable: return "has an answer with a character that cannot be typed";
        case JournalFault::loneCr:
            return "has a carriage return that does not end it: the lines of a card journal end in LF or CR LF, "
                   "not in CR alone";
        case JournalFault::byteOrderMark:
            return "starts with a UTF-8 byte order mark, which an editor put there: the card journal must start "
                   "with its first line";
        case JournalFault::badHeader:
            return "is not the next line of the header of a card journal of version 2 (folder, settings-file, "
                   "sprint-factor, route-factor, pause, settings-flag, in this order)";
    }
    return "is not understood";
}

}  // namespace zeltran
