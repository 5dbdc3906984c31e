// --import-results on any bytes: the CSV reader reads back what the writer
// writes (control characters as their escapes), and a file is taken whole
// or not at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "csv/csv_text.hpp"
#include "fuzz_check.hpp"
#include "library/sqlite_card_library.hpp"
#include "numbers/conversions.hpp"
#include "results/results_import.hpp"

using namespace zeltran;

namespace {

using zeltran::fuzz::check;

// Race 5 at SARATOGA on 08/14/26 with three rated horses, as the seeds name them.
LibraryRace race() {
    LibraryRace race;
    race.card = {"SARATOGA", "08/14/26", dayNumber("08/14/26"), 5, 4, 6, " (6 furlongs)"};
    for (const char* name : {"LANTERN", "ROUTER", "BLUE COMET"}) {
        LibraryHorse horse;
        horse.row.name = name;
        race.horses.push_back(horse);
    }
    return race;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // What was read, written again, reads the same, but for its control
    // characters, which the writer escapes.
    const CsvRead read = readCsv(bytes);
    std::string written;
    for (const CsvRecord& record : read.records) written += csvRow(record.fields);
    const CsvRead again = readCsv(written);
    check(!again.badLine && again.records.size() == read.records.size());
    for (std::size_t i = 0; i < read.records.size(); ++i) {
        const std::vector<std::string>& fields = read.records[i].fields;
        check(again.records[i].fields.size() == fields.size());
        for (std::size_t f = 0; f < fields.size() && f < again.records[i].fields.size(); ++f)
            check(again.records[i].fields[f] == csvCellText(fields[f]));
    }

    SqliteCardLibrary library(":memory:");
    library.store(race());
    const Outcome<int> import = importResults(bytes, library);
    const std::optional<RaceResults> results = library.races().at(0).results;
    if (import.problem()) {
        check(!results && import.problem()->starts_with("line "));
    } else {
        check(*import <= 1 && results.has_value() == (*import == 1));
        if (results) {
            for (const HorseResult& horse : results->horses) {
                check(horse.scratched != horse.finish.has_value());
                for (const auto& payoff : {horse.win, horse.place, horse.show})
                    check(!payoff || (*payoff >= 210 && *payoff <= 999900));
            }
        }
    }
    return 0;
}
