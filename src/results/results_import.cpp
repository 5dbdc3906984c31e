#include "results/results_import.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <tuple>

#include "console/printable.hpp"
#include "csv/csv_text.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "race/race_results.hpp"
#include "race/tote_odds.hpp"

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

// The columns a file names in its header, each where it stands; those
// from `entry` on may be left out.
enum class Column { track, date, race, horse, finish, win, place, show, entry, odds, morningLine };
constexpr std::string_view columnNames[] = {"track", "date", "race",  "horse", "finish",      "win",
                                            "place", "show", "entry", "odds",  "morning_line"};
constexpr std::size_t columnCount = std::size(columnNames);
constexpr auto firstOptional = static_cast<std::size_t>(Column::entry);

const std::string columnsText =
    std::string(resultsCsvColumns) + ", and entry where need be, odds and morning_line if known";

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
        if (!columns.at[c] && c < firstOptional)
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
               position && *position >= 1 && *position <= maxStarters) {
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
    const std::pair<Column, std::optional<Odds>*> odds[] = {{Column::odds, &result.finalOdds},
                                                            {Column::morningLine, &result.morningLine}};
    for (const auto& [column, oddsOf] : odds) {
        const std::string cell = cells[column];
        if (cell.empty()) continue;
        const Outcome<Odds> read = readOdds(cell);
        const bool isFinal = column == Column::odds;
        const std::string what = (isFinal ? "the final odds of " : "the morning line of ") + shown;
        if (!read) throw BadLine{what + (isFinal ? " are \"" : " is \"") + printable(cell) + "\": " + *read.problem()};
        if (isFinal && result.scratched) throw BadLine{what + ": a horse that was scratched had none"};
        *oddsOf = *read;
    }
    return result;
}

// What a file without the column leaves as it was: the odds stored (a
// horse now scratched had no final odds).
void keepOddsNotGiven(const Columns& columns, const std::optional<RaceResults>& stored, HorseResult& result) {
    if (!stored) return;
    for (const HorseResult& before : stored->horses) {
        if (before.entry != result.entry) continue;
        if (!columns.at[static_cast<std::size_t>(Column::odds)] && !result.scratched)
            result.finalOdds = before.finalOdds;
        if (!columns.at[static_cast<std::size_t>(Column::morningLine)]) result.morningLine = before.morningLine;
    }
}

// A line taken, with the horse and result it gives.
struct TakenLine {
    int line = 0;
    HorseResult result;
};

// The horse of `entry` as a message names it: with its entry when two
// rated horses share its name.
std::string horseName(const LibraryRace& race, int entry) {
    const std::string& name = race.horses[static_cast<std::size_t>(entry) - 1].row.name;
    const bool shared = entriesNamed(race, name).size() > 1;
    return printable(name) + (shared ? " (entry " + std::to_string(entry) + ")" : "");
}

// A place a horse of the race finished in, and where it comes from: a
// line of the file, or (line 0) the card library.
struct PlaceTaken {
    int finish = 0;
    int entry = 0;
    int line = 0;
};

// The stored finishes of the horses the file does not name: they stay.
std::vector<PlaceTaken> placesKept(const std::optional<RaceResults>& stored, const std::vector<TakenLine>& lines) {
    std::vector<PlaceTaken> kept;
    if (!stored) return kept;
    for (const HorseResult& horse : stored->horses) {
        const bool named =
            std::any_of(lines.begin(), lines.end(), [&](const TakenLine& l) { return l.result.entry == horse.entry; });
        if (!named && horse.finish) kept.push_back({*horse.finish, horse.entry, 0});
    }
    return kept;
}

// A line at fault and why.
struct LineFault {
    int line = 0;
    std::string reason;
};

// Tied horses take as many places as there are of them, in the race as
// the file leaves it: each line is checked, in the file's order, against
// the stored finishes of the horses the file does not name and the lines
// before it. A fault among stored results alone is not the file's.
std::optional<LineFault> placesFault(const LibraryRace& race, const std::optional<RaceResults>& stored,
                                     const std::vector<TakenLine>& lines) {
    std::vector<PlaceTaken> taken = placesKept(stored, lines);
    for (const TakenLine& line : lines) {
        if (!line.result.finish) continue;
        const int position = *line.result.finish;
        std::vector<int> others;
        for (const PlaceTaken& place : taken) others.push_back(place.finish);
        // The file gives no starters: the tied places only stay within the most a race has.
        if (const std::optional<TiedPlacesFault> fault = tiedPlacesFault(others, position, maxStarters)) {
            std::string clash;
            for (const PlaceTaken& place : taken) {
                if (place.finish != fault->place) continue;
                clash +=
                    (clash.empty() ? "" : ", ") + horseName(race, place.entry) +
                    (place.line == 0 ? std::string(" in the card library") : " on line " + std::to_string(place.line));
            }
            std::string reason = fault->reason;
            reason.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(reason.front())));
            return LineFault{line.line, "the finish of " + horseName(race, line.result.entry) + " is " +
                                            ordinal(position) + ": " + reason + " (" + clash + ")"};
        }
        taken.push_back({position, line.result.entry, line.line});
    }
    return std::nullopt;
}

// The starters of a race after the file: those stored, or more when the
// merged results need more (the horses that finished, the last place taken).
std::int16_t startersAfter(const std::optional<RaceResults>& stored, const std::vector<TakenLine>& lines) {
    std::vector<int> finishes;
    for (const PlaceTaken& place : placesKept(stored, lines)) finishes.push_back(place.finish);
    for (const TakenLine& line : lines)
        if (line.result.finish) finishes.push_back(*line.result.finish);
    // Only results stored before dead heats were checked can need more than the most.
    const int needed = std::min(startersNeeded(finishes), maxStarters);
    return static_cast<std::int16_t>(std::max<int>(stored ? stored->starters : 0, needed));
}

}  // namespace

Outcome<int> importResults(std::string_view csv, CardLibrary& library) {
    const CsvRead read = readCsv(csv);
    const auto bad = [](int line, const std::string& reason) {
        return failed("line " + std::to_string(line) + ": " + reason);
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
    std::map<RaceKey, std::vector<TakenLine>> results;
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
            HorseResult horse = resultOfLine(cells, race, name);
            keepOddsNotGiven(columns, races[found->second].results, horse);
            const auto [earlier, first] = lineOfHorse.emplace(std::pair{key, horse.entry}, record.line);
            if (!first)
                throw BadLine{horseName(race, horse.entry) + " of " + name + " has a line already, line " +
                              std::to_string(earlier->second)};
            results[key].push_back({record.line, horse});
        } catch (const BadLine& line) {
            return bad(record.line, line.reason);
        }
    }
    if (read.badLine) return bad(*read.badLine, "a quote is left open, or text follows a closing quote");
    // Every line reads: then the places they take together, the first line at fault named.
    std::optional<LineFault> firstFault;
    for (const auto& [key, lines] : results) {
        const StoredRace& stored = races[raceOf.at(key)];
        const std::optional<LineFault> fault = placesFault(stored.race, stored.results, lines);
        if (fault && (!firstFault || fault->line < firstFault->line)) firstFault = fault;
    }
    if (firstFault) return bad(firstFault->line, firstFault->reason);

    std::vector<TypedResults> batch;
    for (auto& [key, lines] : results) {
        const StoredRace& stored = races[raceOf.at(key)];
        std::vector<HorseResult> horses;
        for (const TakenLine& line : lines) horses.push_back(line.result);
        std::sort(horses.begin(), horses.end(),
                  [](const HorseResult& a, const HorseResult& b) { return a.entry < b.entry; });
        const std::int16_t starters = startersAfter(stored.results, lines);
        batch.push_back(typedResults(stored.race, RaceResults{starters, std::move(horses)}));
    }
    library.storeResults(batch, ResultsCover::namedHorses);
    return static_cast<int>(batch.size());
}

}  // namespace zeltran
