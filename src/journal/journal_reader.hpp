#pragma once
// Reading a card journal back: its answers in order, and where and why
// reading stopped when the text is not a good journal to the end.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_format.hpp"

namespace zeltran {

struct JournalEntry {
    std::string key;
    std::string answer;
    int line = 0;
    // Where the line starts, and the offset just past its end.
    std::size_t start = 0;
    std::size_t end = 0;
};

enum class JournalFault {
    notAJournal,     // the first line is not the format line
    unknownVersion,  // the format line of another version
    notText,         // a control byte: a binary file
    cutShort,        // the last line has no line end: the file was cut
    noKey,           // no "key:" at the start of the line
    badQuotes,       // an open quote, an unknown escape, text after the quote
    tooLong,         // more than an answer can hold
    untypable,       // a character the keyboard cannot give
    loneCr,          // a carriage return that does not end the line
    byteOrderMark,   // the first line starts with a UTF-8 byte order mark
    badHeader,       // not the header line that comes next in version 2
};

// A note line, "# text": the text after the '#', trimmed.
struct JournalNote {
    std::string text;
    int line = 0;
};

struct JournalStop {
    JournalFault fault;
    int line = 0;
    // The offset where the line starts: the journal before it is good.
    std::size_t start = 0;
};

struct JournalRead {
    std::vector<JournalEntry> entries;
    // Nothing when every line was read.
    std::optional<JournalStop> stop;
    // The number the line after the last one would have.
    int endLine = 1;
    // The version its first line names; 0 when it names none this program reads.
    int version = 0;
    // The notes, in the order of their lines.
    std::vector<JournalNote> notes;
    // The header of version 2 and 3, once all of it has been read.
    std::optional<JournalHeader> header;
};

JournalRead readJournal(std::string_view text);

// What is wrong with the line, as a message names it after "line N ".
std::string_view journalFaultText(JournalFault fault);

}  // namespace zeltran
