#pragma once
// Reading a card journal back: its answers in order, and where and why
// reading stopped when the text is not a good journal to the end.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_format.hpp"

namespace zeltran {

// One answer line of a journal: its key and answer are views into the
// read it came from, valid while that read is.
struct JournalEntry {
    std::string_view key;
    std::string_view answer;
    int line = 0;
    // Where the line starts, and the offset just past its end.
    std::size_t start = 0;
    std::size_t end = 0;
};

// A note line, "# text": the text after the '#', trimmed.
struct JournalNote {
    std::string_view text;
    int line = 0;
};

// The longest text a read holds the places of: beyond it a text reads as
// if it were cut there. Far beyond the largest journal file.
inline constexpr std::size_t longestJournalText = UINT32_MAX;

// A journal's lines of one kind, made on access from their compact form.
template <typename Lines, typename Line>
class JournalLineIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Line;
    using difference_type = std::ptrdiff_t;
    using reference = Line;
    using pointer = void;
    JournalLineIterator() = default;
    JournalLineIterator(const Lines* lines, std::size_t at) : lines_(lines), at_(at) {}
    Line operator*() const { return (*lines_)[at_]; }
    JournalLineIterator& operator++() {
        ++at_;
        return *this;
    }
    JournalLineIterator operator++(int) {
        JournalLineIterator before = *this;
        ++at_;
        return before;
    }
    bool operator==(const JournalLineIterator&) const = default;

private:
    const Lines* lines_ = nullptr;
    std::size_t at_ = 0;
};

// The answers of a journal in compact form: 24 bytes a line beside the
// answer itself, its key by its place in the list of keys, so that holding
// a long journal costs little more than the journal.
class JournalEntries {
public:
    using Iterator = JournalLineIterator<JournalEntries, JournalEntry>;
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    JournalEntry operator[](std::size_t i) const;
    JournalEntry back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void reserve(std::size_t lines) { slots_.reserve(lines); }
    // The line's places within longestJournalText, its answer within
    // maxAnswerLength.
    void add(const JournalEntry& entry);

private:
    struct Slot {
        std::uint32_t line;
        std::uint32_t start;
        std::uint32_t end;
        std::uint32_t answerAt;
        // The key's place in the list of keys; past it, in otherKeys_.
        std::uint32_t key;
        std::uint8_t answerSize;
    };
    std::vector<Slot> slots_;
    std::string answers_;
    // Keys that name nothing the program asks, in the order they come.
    std::vector<std::string> otherKeys_;
};

class JournalNotes {
public:
    using Iterator = JournalLineIterator<JournalNotes, JournalNote>;
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    JournalNote operator[](std::size_t i) const {
        const Slot& slot = slots_[i];
        return {std::string_view(texts_).substr(slot.textAt, slot.textSize), static_cast<int>(slot.line)};
    }
    JournalNote back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

    void add(const JournalNote& note);

private:
    struct Slot {
        std::uint32_t line;
        std::uint32_t textAt;
        std::uint32_t textSize;
    };
    std::vector<Slot> slots_;
    std::string texts_;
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

struct JournalStop {
    JournalFault fault;
    int line = 0;
    // The offset where the line starts: the journal before it is good.
    std::size_t start = 0;
};

struct JournalRead {
    JournalEntries entries;
    // Nothing when every line was read.
    std::optional<JournalStop> stop;
    // The number the line after the last one would have.
    int endLine = 1;
    // The version its first line names; 0 when it names none this program reads.
    int version = 0;
    // The notes, in the order of their lines.
    JournalNotes notes;
    // The header of version 2 and 3, once all of it has been read.
    std::optional<JournalHeader> header;
};

JournalRead readJournal(std::string_view text);

// What is wrong with the line, as a message names it after "line N ".
std::string_view journalFaultText(JournalFault fault);

}  // namespace zeltran
