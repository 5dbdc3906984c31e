#include "results/results_import.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "console/printable.hpp"
#include "csv/csv_text.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "race/race_results.hpp"

namespace zeltran {
namespace {

// A line that cannot be taken, with its reason.
struct BadLine : Fault {
    explicit BadLine(const std::string& why) : Fault(why), reason(why) {}
    std::string reason;
};

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The columns a file names in its header, each where it stands; `entry`
// may be left out.
enum class Column { track, date, race, horse, finish, win, place, show, entry };
constexpr std::string_view columnNames[] = {"track", "date",  "race", "horse", "finish",
                                            "win",   "place", "show", "entry"};
constexpr std::size_t columnCount = std::size(columnNames);

const std::string columnsText = std::string(resultsCsvColumns) + ", and entry where need be";

struct Columns {
    std::array<std::optional<std::size_t>, columnCount> at;
    std::size_t cells = 0;
};

Columns columnsOf(const std::vector<std::string>& header) {
    Columns columns;
    columns.cells = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = trimmed(header[i]);
        const auto* found = std::find(std::begin(columnNames), std::end(columnNames), name);
        if (found == std::end(columnNames))
            throw BadLine{"\"" + printable(name) + "\" is no column of a results file (" + columnsText + ")"};
        std::optional<std::size_t>& at = columns.at[static_cast<std::size_t>(found - std::begin(columnNames))];
        if (at) throw BadLine{"the header names the column " + name + " twice"};
        at = i;
    }
    for (std::size_t c = 0; c < columnCount; ++c) {
        if (!columns.at[c] && static_cast<Column>(c) != Column::entry)
            throw BadLine{"the header has no column " + std::string(columnNames[c]) + " (" + columnsText + ")"};
    }
    return columns;
}

// One line's cells, trimmed, by column; an entry that is not there is empty.
class LineCells {
public:
    LineCells(const Columns& columns, const std::vector<std::string>& fields) : columns_(columns), fields_(fields) {}
    std::string operator[](Column column) const {
        const std::optional<std::size_t>& at = columns_.at[static_cast<std::size_t>(column)];
        return at ? trimmed(fields_[*at]) : std::string();
    }

private:
    const Columns& columns_;
    const std::vector<std::string>& fields_;
};

RaceKey keyOfLine(const LineCells& cells) {
    RaceKey key;
    key.track = upperCase(cells[Column::track]);
    const std::string date = cells[Column::date];
    try {
        key.raceDay = static_cast<std::int32_t>(dayNumber(date));
    } catch (const InvalidDate&) {
        throw BadLine{"\"" + printable(date) + "\" is no date (mm/dd/yy)"};
    }
    const std::string number = cells[Column::race];
    const std::optional<int> race = readWholeNumber(number);
    if (!race || *race < -32768 || *race > 32767) throw BadLine{"\"" + printable(number) + "\" is no race number"};
    key.raceNumber = static_cast<std::int16_t>(*race);
    return key;
}

// The date in full, so that a year typed as 24 shows the century it was read in.
std::string raceName(const RaceKey& key) {
    return "race " + std::to_string(key.raceNumber) + " at " + printable(key.track) + " on " + fullDate(key.raceDay);
}

// "2 and 5", "2, 5 and 7"
std::string entriesText(const std::vector<int>& entries) {
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i > 0) text += i + 1 == entries.size() ? " and " : ", ";
        text += std::to_string(entries[i]);
    }
    return text;
}

// The entry of the horse a line names: by its name, and by its entry
// where two rated horses of the race share the name.
std::int16_t entryOfLine(const LineCells& cells, const LibraryRace& race, const std::string& name) {
    const std::string horse = upperCase(cells[Column::horse]);
    const std::string shown = printable(horse);
    const std::vector<int> named = entriesNamed(race, horse);
    if (named.empty()) throw BadLine{"no rated horse " + shown + " in " + name + " in the card library"};
    const std::string entry = cells[Column::entry];
    if (entry.empty()) {
        if (named.size() == 1) return static_cast<std::int16_t>(named.front());
        throw BadLine{(named.size() == 2 ? std::string("two") : std::to_string(named.size())) + " rated horses of " +
                      name + " are named " + shown + ", entries " + entriesText(named) +
                      ": an entry column says which"};
    }
    const std::optional<int> number = readWholeNumber(entry);
    if (!number || *number < 1 || static_cast<std::size_t>(*number) > race.horses.size())
        throw BadLine{"the entry of " + shown + " is \"" + printable(entry) + "\": " + name +
                      " has rated horses 1 to " + std::to_string(race.horses.size())};
    if (std::find(named.begin(), named.end(), *number) == named.end())
        throw BadLine{"entry " + entry + " of " + name + " is " +
                      printable(race.horses[static_cast<std::size_t>(*number) - 1].row.name) + ", not " + shown};
    return static_cast<std::int16_t>(*number);
}

// One line's horse and result, checked against the race it names.
HorseResult resultOfLine(const LineCells& cells, const LibraryRace& race, const std::string& name) {
    HorseResult result;
    result.entry = entryOfLine(cells, race, name);
    const std::string shown = printable(upperCase(cells[Column::horse]));
    const std::string finish = upperCase(cells[Column::finish]);
    if (finish == "S") {
        result.scratched = true;
    } else if (const std::optional<int> position = readWholeNumber(finish);
               position && *position >= 1 && *position <= 99) {
        result.finish = static_cast<std::int16_t>(*position);
    } else {
        throw BadLine{"the finish of " + shown + " is \"" + printable(cells[Column::finish]) +
                      "\": a position from 1 or S for a scratch"};
    }
    const std::tuple<Pool, Column, std::optional<Cents>*> pools[] = {{Pool::win, Column::win, &result.win},
                                                                     {Pool::place, Column::place, &result.place},
                                                                     {Pool::show, Column::show, &result.show}};
    for (const auto& [pool, column, payoffOf] : pools) {
        const std::string cell = cells[column];
        if (cell.empty()) continue;
        const std::string what = "the " + std::string(poolName(pool)) + " payoff of " + shown;
        const std::optional<Cents> payoff = readDollars(cell);
        if (!payoff) throw BadLine{what + " is \"" + printable(cell) + "\": dollars for $2, as 12.40"};
        if (const std::optional<std::string> refusal = payoffRefusal(*payoff)) throw BadLine{what + ": " + *refusal};
        if (!result.finish || !pays(pool, *result.finish))
            throw BadLine{what + ": a horse that " +
                          (result.scratched ? std::string("was scratched") : "finished " + ordinal(*result.finish)) +
                          " is paid no " + std::string(poolName(pool))};
        *payoffOf = payoff;
    }
    return result;
}

// The starters a race's results imply: the horses that finished, or its
// highest position when that is more.
int startersOf(const std::vector<HorseResult>& horses) {
    int ran = 0;
    int highest = 0;
    for (const HorseResult& horse : horses) {
        if (horse.finish) {
            ++ran;
            highest = std::max<int>(highest, *horse.finish);
        }
    }
    return std::max(ran, highest);
}

// The results a file gives a race over those it has: the starters as
// stored, or more when the merged results imply more.
std::int16_t startersAfter(const std::optional<RaceResults>& stored, const std::vector<HorseResult>& given) {
    std::vector<HorseResult> merged = stored ? stored->horses : std::vector<HorseResult>();
    for (const HorseResult& horse : given) {
        const auto same =
            std::find_if(merged.begin(), merged.end(), [&](const HorseResult& h) { return h.entry == horse.entry; });
        if (same != merged.end())
            *same = horse;
        else
            merged.push_back(horse);
    }
    return static_cast<std::int16_t>(std::max<int>(stored ? stored->starters : 0, startersOf(merged)));
}

}  // namespace

ResultsImport importResults(std::string_view csv, CardLibrary& library) {
    ResultsImport import;
    const CsvRead read = readCsv(csv);
    const auto bad = [&](int line, const std::string& reason) {
        import.problem = "line " + std::to_string(line) + ": " + reason;
        return import;
    };
    if (read.records.empty()) return bad(1, "no header line (" + columnsText + ")");
    Columns columns;
    try {
        columns = columnsOf(read.records[0].fields);
    } catch (const BadLine& line) {
        return bad(read.records[0].line, line.reason);
    }

    std::map<RaceKey, std::size_t> raceOf;
    const std::vector<StoredRace> races = library.races();
    for (std::size_t i = 0; i < races.size(); ++i) raceOf[keyOf(races[i].race.card)] = i;
    std::map<RaceKey, std::vector<HorseResult>> results;
    std::map<std::pair<RaceKey, int>, int> lineOfHorse;
    for (std::size_t r = 1; r < read.records.size(); ++r) {
        const CsvRecord& record = read.records[r];
        try {
            if (record.fields.size() != columns.cells)
                throw BadLine{std::to_string(record.fields.size()) + " cells where the header has " +
                              std::to_string(columns.cells)};
            const LineCells cells(columns, record.fields);
            const RaceKey key = keyOfLine(cells);
            const std::string name = raceName(key);
            const auto found = raceOf.find(key);
            if (found == raceOf.end()) throw BadLine{"no " + name + " in the card library"};
            const LibraryRace& race = races[found->second].race;
            const HorseResult horse = resultOfLine(cells, race, name);
            const auto [earlier, first] = lineOfHorse.emplace(std::pair{key, horse.entry}, record.line);
            if (!first) {
                const std::string& horseName = race.horses[static_cast<std::size_t>(horse.entry) - 1].row.name;
                const bool shared = entriesNamed(race, horseName).size() > 1;
                throw BadLine{printable(horseName) + (shared ? " (entry " + std::to_string(horse.entry) + ")" : "") +
                              " of " + name + " has a line already, line " + std::to_string(earlier->second)};
            }
            results[key].push_back(horse);
        } catch (const BadLine& line) {
            return bad(record.line, line.reason);
        }
    }
    if (read.badLine) return bad(*read.badLine, "a quote is left open, or text follows a closing quote");

    std::vector<TypedResults> batch;
    for (auto& [key, horses] : results) {
        const StoredRace& stored = races[raceOf.at(key)];
        std::sort(horses.begin(), horses.end(),
                  [](const HorseResult& a, const HorseResult& b) { return a.entry < b.entry; });
        const std::int16_t starters = startersAfter(stored.results, horses);
        batch.push_back(typedResults(stored.race, RaceResults{starters, std::move(horses)}));
    }
    library.storeResults(batch, ResultsCover::namedHorses);
    import.races = static_cast<int>(batch.size());
    return import;
}

}  // namespace zeltran
