#include "results/results_import.hpp"

#include <algorithm>
#include <map>

#include "console/printable.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "output/csv_text.hpp"
#include "race/race_results.hpp"

namespace zeltran {
namespace {

// A line that cannot be taken, with its reason.
struct BadLine {
    std::string reason;
};

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

RaceKey keyOfLine(const std::vector<std::string>& cells) {
    RaceKey key;
    key.track = upperCase(cells[0]);
    try {
        key.raceDay = static_cast<std::int32_t>(dayNumber(cells[1]));
    } catch (const InvalidDate&) {
        throw BadLine{"\"" + printable(cells[1]) + "\" is no date (mm/dd/yy)"};
    }
    const std::optional<int> race = readWholeNumber(cells[2]);
    if (!race || *race < -32768 || *race > 32767) throw BadLine{"\"" + printable(cells[2]) + "\" is no race number"};
    key.raceNumber = static_cast<std::int16_t>(*race);
    return key;
}

std::string raceName(const RaceKey& key, const std::string& date) {
    return "race " + std::to_string(key.raceNumber) + " at " + printable(key.track) + " on " + printable(date);
}

// One line's horse and result, checked against the race it names.
HorseResult resultOfLine(const std::vector<std::string>& cells, const LibraryRace& race, const std::string& name) {
    HorseResult result;
    const std::string horse = upperCase(cells[3]);
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].row.name == horse) result.entry = static_cast<std::int16_t>(i + 1);
    }
    const std::string shown = printable(horse);
    if (result.entry == 0) throw BadLine{"no rated horse " + shown + " in " + name + " in the card library"};
    const std::string finish = upperCase(cells[4]);
    if (finish == "S") {
        result.scratched = true;
    } else if (const std::optional<int> position = readWholeNumber(finish);
               position && *position >= 1 && *position <= 99) {
        result.finish = static_cast<std::int16_t>(*position);
    } else {
        throw BadLine{"the finish of " + shown + " is \"" + printable(cells[4]) +
                      "\": a position from 1 or S for a scratch"};
    }
    const std::pair<Pool, std::optional<Cents>*> pools[] = {
        {Pool::win, &result.win}, {Pool::place, &result.place}, {Pool::show, &result.show}};
    for (std::size_t p = 0; p < 3; ++p) {
        const std::string& cell = cells[5 + p];
        if (cell.empty()) continue;
        const Pool pool = pools[p].first;
        const std::string what = "the " + std::string(poolName(pool)) + " payoff of " + shown;
        const std::optional<Cents> payoff = readDollars(cell);
        if (!payoff) throw BadLine{what + " is \"" + printable(cell) + "\": dollars for $2, as 12.40"};
        if (const std::optional<std::string> refusal = payoffRefusal(*payoff)) throw BadLine{what + ": " + *refusal};
        if (!result.finish || !pays(pool, *result.finish))
            throw BadLine{what + ": a horse that " +
                          (result.scratched ? std::string("was scratched") : "finished " + ordinal(*result.finish)) +
                          " is paid no " + std::string(poolName(pool))};
        *pools[p].second = payoff;
    }
    return result;
}

}  // namespace

ResultsImport importResults(std::string_view csv, CardLibrary& library) {
    ResultsImport import;
    const CsvRead read = readCsv(csv);
    const auto bad = [&](int line, const std::string& reason) {
        import.problem = "line " + std::to_string(line) + ": " + reason;
        return import;
    };
    if (read.records.empty()) return bad(1, "no header line (" + std::string(resultsCsvColumns) + ")");
    std::string header;
    for (const std::string& cell : read.records[0].fields) header += (header.empty() ? "" : ",") + trimmed(cell);
    if (header != resultsCsvColumns)
        return bad(read.records[0].line, "the header is not " + std::string(resultsCsvColumns));

    std::map<RaceKey, std::size_t> raceOf;
    const std::vector<StoredRace> races = library.races();
    for (std::size_t i = 0; i < races.size(); ++i) raceOf[keyOf(races[i].race.card)] = i;
    std::map<RaceKey, RaceResults> results;
    std::map<std::pair<RaceKey, int>, int> lineOfHorse;
    for (std::size_t r = 1; r < read.records.size(); ++r) {
        const CsvRecord& record = read.records[r];
        try {
            if (record.fields.size() != 8)
                throw BadLine{std::to_string(record.fields.size()) + " cells where " + std::string(resultsCsvColumns) +
                              " are 8"};
            std::vector<std::string> cells;
            for (const std::string& field : record.fields) cells.push_back(trimmed(field));
            const RaceKey key = keyOfLine(cells);
            const std::string name = raceName(key, cells[1]);
            const auto found = raceOf.find(key);
            if (found == raceOf.end()) throw BadLine{"no " + name + " in the card library"};
            const HorseResult horse = resultOfLine(cells, races[found->second].race, name);
            const auto [earlier, first] = lineOfHorse.emplace(std::pair{key, horse.entry}, record.line);
            if (!first)
                throw BadLine{printable(upperCase(cells[3])) + " of " + name + " has a line already, line " +
                              std::to_string(earlier->second)};
            results[key].horses.push_back(horse);
        } catch (const BadLine& line) {
            return bad(record.line, line.reason);
        }
    }
    if (read.badLine) return bad(*read.badLine, "a quote is left open, or text follows a closing quote");

    std::vector<std::pair<RaceKey, RaceResults>> batch;
    for (auto& [key, race] : results) {
        std::sort(race.horses.begin(), race.horses.end(),
                  [](const HorseResult& a, const HorseResult& b) { return a.entry < b.entry; });
        int ran = 0;
        int highest = 0;
        for (const HorseResult& horse : race.horses) {
            if (horse.finish) {
                ++ran;
                highest = std::max<int>(highest, *horse.finish);
            }
        }
        race.starters = static_cast<std::int16_t>(std::max(ran, highest));
        batch.emplace_back(key, race);
    }
    library.storeResults(batch);
    import.races = static_cast<int>(batch.size());
    return import;
}

}  // namespace zeltran
