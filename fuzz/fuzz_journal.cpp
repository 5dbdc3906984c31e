// The card journal reader: any bytes read without harm into typable
// answers under good keys; what was read, written again, reads back the
// same; the text before a bad line is a good journal; and any answer that
// can be typed round-trips exactly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/answer_journal.hpp"
#include "fuzz_check.hpp"
#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

bool sameEntries(const JournalRead& a, const JournalRead& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].key != b.entries[i].key || a.entries[i].answer != b.entries[i].answer) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JournalRead read = readJournal(text);

    int lastLine = 1;
    std::size_t lastEnd = 0;
    std::string written = journalHeader();
    for (const JournalEntry& entry : read.entries) {
        check(isJournalKey(entry.key));
        check(entry.answer.size() <= maxAnswerLength);
        for (const char c : entry.answer) check(isTypable(c));
        check(entry.line > lastLine && entry.end > lastEnd && entry.end <= size);
        lastLine = entry.line;
        lastEnd = entry.end;
        written += journalLine(entry.key, entry.answer);
    }
    const JournalRead again = readJournal(written);
    check(!again.stop && sameEntries(read, again));

    if (read.stop) {
        check(read.stop->line > lastLine || (read.stop->line == 1 && read.entries.empty()));
        check(read.stop->start >= lastEnd && read.stop->start <= size);
        // Inside the header (versions 2 and 3) the text before is no journal yet.
        if (read.stop->line > 1 && (read.version < 2 || read.header)) {
            const JournalRead before = readJournal(text.substr(0, read.stop->start));
            check(!before.stop && sameEntries(read, before));
        }
    }

    // The bytes as an answer the keyboard could have given.
    std::string answer;
    for (std::size_t i = 0; i < size && answer.size() < maxAnswerLength; ++i)
        answer += static_cast<char>(' ' + data[i] % 95);
    const JournalRead typed = readJournal(journalHeader() + journalLine("name", answer));
    check(!typed.stop && typed.entries.size() == 1 && typed.entries[0].answer == answer);
    return 0;
}
