// The two versions of the card journal: the same lines under the first
// line of version 1 and under a header of version 2 read back as the same
// answers, stop at the same fault, and give the same reports when the
// folder's ZELTRAN.CFG (for version 1) holds what the header recorded
// (for version 2); and every journal the program writes, header and
// answers, reads back exactly. The input's first bytes choose the settings
// file and the folder, any bytes; the rest are the journal's lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"
#include "race/settings.hpp"
#include "replay/batch_modes.hpp"
#include "replay/recorded_settings.hpp"
#include "scripted/scripted_devices.hpp"

using namespace zeltran;
using zeltran::fuzz::check;

namespace {

// A piece of the input: a length byte, then that many bytes (at most `most`).
std::string_view take(std::string_view& input, std::size_t most) {
    if (input.empty()) return {};
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(input.front()) % (most + 1), input.size() - 1);
    const std::string_view piece = input.substr(1, length);
    input.remove_prefix(1 + length);
    return piece;
}

std::size_t lineCount(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool sameAnswers(const JournalRead& a, const JournalRead& b) {
    if (a.entries.size() != b.entries.size()) return false;
    for (std::size_t i = 0; i < a.entries.size(); ++i)
        if (a.entries[i].key != b.entries[i].key || a.entries[i].answer != b.entries[i].answer) return false;
    return true;
}

struct Written {
    int status;
    std::string out;
    std::string err;
};

Written report(std::string_view journal, scripted::FakeSettingsFile& folder) {
    Written w;
    w.status = writeBatch(
        BatchKind::report, "card", journal, folder, [&](std::string_view t) { w.out += t; },
        [&](std::string_view t) { w.err += t; });
    return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    JournalHeader header;
    const unsigned char state = input.empty() ? 0 : static_cast<unsigned char>(input.front()) % 3;
    if (!input.empty()) input.remove_prefix(1);
    header.folder = std::string(take(input, 40));
    header.settings.file = state == 0   ? SettingsFileState::read
                           : state == 1 ? SettingsFileState::missing
                                        : SettingsFileState::unreadable;
    if (header.settings.file == SettingsFileState::read)
        for (std::string& text : header.settings.records) text = std::string(take(input, 12));
    const std::string_view body = input;

    // The header the program writes reads back as it was.
    const std::string two = journalHeader(header) + std::string(body);
    const std::string one = journalHeader() + std::string(body);
    const JournalRead readTwo = readJournal(two);
    const JournalRead readOne = readJournal(one);
    check(readTwo.version == 2 && readTwo.header == header);
    check(readOne.version == 1 && !readOne.header);

    // The same lines, the same answers, and the same stop on the same line.
    const int shift = static_cast<int>(lineCount(journalHeader(header)) - lineCount(journalHeader()));
    check(sameAnswers(readOne, readTwo));
    check(readOne.stop.has_value() == readTwo.stop.has_value());
    if (readOne.stop)
        check(readOne.stop->fault == readTwo.stop->fault && readOne.stop->line + shift == readTwo.stop->line);

    // What was read, written again as the program writes it, reads back the same.
    std::string written = journalHeader(header);
    for (const JournalEntry& entry : readTwo.entries) written += journalLine(entry.key, entry.answer);
    const JournalRead again = readJournal(written);
    check(!again.stop && again.header == header && sameAnswers(again, readTwo));

    // Version 1 beside a folder's file that holds what version 2 recorded:
    // the same reports, the same end.
    scripted::FakeSettingsFile folder;
    folder.bytes = RecordedSettingsFile(header.settings).read(settingsFileSize);
    const Written byFolder = report(one, folder);
    scripted::FakeSettingsFile elsewhere;
    elsewhere.bytes = std::string(settingsFileSize, '\x7f');
    const Written byHeader = report(two, elsewhere);
    check(byFolder.status == byHeader.status && byFolder.out == byHeader.out);
    check(byFolder.err.empty() == byHeader.err.empty());
    check(elsewhere.reads == 0);
    return 0;
}
