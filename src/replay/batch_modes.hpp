#pragma once
// --report, --csv and --explain: a journal replayed without a terminal,
// every race whose results were shown written out as it comes.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "console/write_text.hpp"

namespace zeltran {

class SettingsFile;
struct RaceCard;
struct HorseTable;

enum class BatchKind { report, csv, explain };

// Each rated horse's chance by an odds model, for the ranking of an
// explanation.
using RaceChances =
    std::function<std::vector<double>(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount)>;

// Writes the reports, the CSV or the explanation of the journal text to
// `out` (an explanation also tells of the race the general failure
// stopped), and to `err`
// one message naming the file, the line and the question where a journal
// that does not fit stops. The exit status: exitOk, or exitFailed for such a
// journal.
// With `chances`, an explanation's rankings also order the horses by them.
int writeBatch(BatchKind kind, std::string_view fileName, std::string_view journalText, SettingsFile& settingsFile,
               const WriteText& out, const WriteText& err, const RaceChances& chances = {});

}  // namespace zeltran
