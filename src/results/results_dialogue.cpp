#include "results/results_dialogue.hpp"

#include <algorithm>
#include <tuple>

#include "console/console.hpp"
#include "flow/screens.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "race/card_library.hpp"
#include "race/race_results.hpp"
#include "race/tote_odds.hpp"

namespace zeltran {
namespace {

// The dialogue keeps no journal: the keys of its questions are no journal
// keys, and name its questions only.

// The races offered at once: they fit the framed viewport with the question.
constexpr std::size_t racesOffered = 9;
// A summary of more horses than this takes the whole screen.
constexpr std::size_t summaryInFrame = 8;

void refuse(Console& console, const std::string& message) {
    console.printLine();
    console.tabTo(10);
    console.printLine(message);
    console.refusalPause(2);
    console.printLine();
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

// The date in full: a year typed as 24 shows the century it was read in.
std::string dateOf(const RaceCard& card) { return fullDate(keyOf(card).raceDay); }

std::string raceTitle(const RaceCard& card) {
    return card.track + "  " + dateOf(card) + "  Race " + std::to_string(card.raceNumber) + card.distanceText;
}

// The races without results, the newest first.
std::vector<std::size_t> racesWithoutResults(const std::vector<StoredRace>& races) {
    std::vector<std::size_t> pending;
    for (std::size_t i = 0; i < races.size(); ++i)
        if (!races[i].results) pending.push_back(i);
    std::sort(pending.begin(), pending.end(), [&](std::size_t a, std::size_t b) {
        const RaceKey ka = keyOf(races[a].race.card);
        const RaceKey kb = keyOf(races[b].race.card);
        return std::tie(kb.raceDay, kb.raceNumber, ka.track) < std::tie(ka.raceDay, ka.raceNumber, kb.track);
    });
    return pending;
}

// A race named by its track, date and number; nothing when the library has
// none such, or the user goes back (Esc).
std::optional<std::size_t> namedRace(Console& console, const std::vector<StoredRace>& races) {
    console.clearViewport();
    console.tabTo(20);
    RaceKey key;
    const std::optional<std::string> track =
        console.askTextOrLeave(JournalKey::resultsTrack, "Track where race was run");
    if (!track) return std::nullopt;
    key.track = upperCase(*track);
    console.printLine();
    for (;;) {
        console.tabTo(20);
        const std::optional<std::string> date =
            console.askTextOrLeave(JournalKey::resultsDate, "Date of race (mm/dd/yy)");
        if (!date) return std::nullopt;
        try {
            key.raceDay = static_cast<std::int32_t>(dayNumber(*date));
            break;
        } catch (const InvalidDate&) {
            refuse(console, "You MUST enter a date in the proper format (mm/dd/yy)...");
        }
    }
    console.printLine();
    console.tabTo(20);
    const std::optional<std::int16_t> number = console.askIntegerOrLeave(JournalKey::resultsRaceNumber, "Race number");
    if (!number) return std::nullopt;
    key.raceNumber = *number;
    for (std::size_t i = 0; i < races.size(); ++i)
        if (keyOf(races[i].race.card) == key) return i;
    refuse(console, "That race is not in the card library...");
    return std::nullopt;
}

// The race to enter results for; nothing when the user ends. A simulated
// library says so above the list.
std::optional<std::size_t> pickRace(Console& console, const std::vector<StoredRace>& races, bool simulated) {
    for (;;) {
        const std::vector<std::size_t> pending = racesWithoutResults(races);
        const std::size_t shown = std::min(pending.size(), racesOffered);
        console.clearViewport();
        if (simulated) {
            console.tabTo(10);
            console.printLine(std::string(simulatedLibraryLine));
            console.printLine();
        }
        console.tabTo(10);
        console.printLine(pending.empty() ? "Every race of the card library has its results."
                                          : "Races of the card library without results, the newest first:");
        console.printLine();
        for (std::size_t i = 0; i < shown; ++i) {
            const RaceCard& card = races[pending[i]].race.card;
            console.tabTo(14);
            console.printText(std::to_string(i + 1) + ">  ");
            console.printLine(padded(card.track, 20) + "  " + padded(dateOf(card), 10) + "  Race " +
                              std::to_string(card.raceNumber));
        }
        if (shown > 0) console.printLine();
        console.tabTo(10);
        console.printLine(shown > 0 ? "Type its number, 0 for another race, or nothing to end."
                                    : "Type 0 to name a race, or nothing to end.");
        console.printLine();
        console.tabTo(10);
        const std::string answer = console.askText(JournalKey::resultsRace, "Race");
        if (answer.empty()) return std::nullopt;
        const std::optional<int> number = readWholeNumber(answer);
        if (!number || *number < 0 || static_cast<std::size_t>(*number) > shown) {
            refuse(console, "There is no race " + answer + " in the list...");
            continue;
        }
        if (*number > 0) return pending[static_cast<std::size_t>(*number) - 1];
        if (const std::optional<std::size_t> named = namedRace(console, races)) return named;
    }
}

// A horse as its questions name it: its entry, for two of one name.
std::string entryName(const LibraryRace& race, std::size_t i) {
    return std::to_string(i + 1) + ". " + race.horses[i].row.name;
}

// The answer of each question that Enter alone keeps: the results stored,
// or those typed before an `n` at the summary. Nothing for a new race.
using Kept = std::optional<RaceResults>;

const HorseResult* keptHorse(const Kept& kept, std::size_t i) {
    if (!kept) return nullptr;
    for (const HorseResult& horse : kept->horses)
        if (horse.entry == static_cast<std::int16_t>(i + 1)) return &horse;
    return nullptr;
}

void wipeRow(Console& console, int row) {
    console.locate(row, 1);
    console.printText(std::string(Screen::cols - 1, ' '));
    console.locate(row, 1);
}

// Nothing when the user goes back to the list.
std::optional<std::int16_t> askStarters(Console& console, const Kept& kept) {
    // A file of scratches alone stores no count of starters (0): none is kept.
    const bool keptStarters = kept && !startersRefusal(kept->starters);
    Leavable ways;
    if (keptStarters) ways.kept = std::to_string(kept->starters);
    ways.enterLeaves = true;
    for (;;) {
        // The way back on the row under the question, while it is asked;
        // the row below the cursor, which a scroll may have moved up.
        console.printLine();
        console.tabTo(10);
        console.printText(keptStarters ? "Enter keeps what is in brackets; Esc goes back to the list of races."
                                       : "Enter alone goes back to the list of races, and Esc at any question.");
        const int hintRow = console.screen().cursorRow();
        console.locate(hintRow - 1, 10);
        const std::optional<std::int16_t> starters =
            console.askIntegerOrLeave(JournalKey::starters, "How many horses started in this race", ways);
        if (!starters) return std::nullopt;
        wipeRow(console, hintRow);
        const std::optional<std::string> refusal = startersRefusal(*starters);
        if (!refusal) return starters;
        refuse(console, *refusal + "...");
    }
}

// A horse's final odds, or none when they are not known; nothing when the
// user goes back. Enter alone keeps stored odds, so `N` says not known.
std::optional<std::optional<Odds>> askFinalOdds(Console& console, const std::string& name, std::optional<Odds> before) {
    Leavable ways;
    if (before) ways.kept = oddsText(*before);
    const std::string prompt = "Final odds of " + name + (before ? " (N if not known)" : " (nothing if not known)");
    for (;;) {
        console.tabTo(10);
        const std::optional<std::string> answer = console.askTextOrLeave(JournalKey::finalOdds, prompt, ways);
        if (!answer) return std::nullopt;
        if (answer->empty() || (before && upperCase(*answer) == "N")) return std::optional<Odds>();
        const Outcome<Odds> odds = readOdds(*answer);
        if (odds) return std::optional<Odds>(*odds);
        refuse(console, *odds.problem() + "...");
    }
}

// Each rated horse's finish, or its scratch; false when the user goes back.
bool askFinishes(Console& console, const LibraryRace& race, const Kept& kept, RaceResults& results) {
    int ran = 0;
    std::vector<int> finishes;  // of the horses before this one
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        const std::string name = entryName(race, i);
        HorseResult& horse = results.horses[i];
        const HorseResult* before = keptHorse(kept, i);
        Leavable ways;
        if (before && before->scratched) ways.kept = "S";
        if (before && before->finish) ways.kept = std::to_string(*before->finish);
        for (;;) {
            console.tabTo(10);
            const std::optional<std::string> typed =
                console.askTextOrLeave(JournalKey::finish, "Finish of " + name + " (S for a scratch)", ways);
            if (!typed) return false;
            const std::string answer = upperCase(*typed);
            if (answer == "S") {
                horse.scratched = true;
                break;
            }
            const std::optional<int> position = readWholeNumber(answer);
            if (!position) {
                refuse(console, "Type the position it finished in, or S if it was scratched...");
                continue;
            }
            if (*position < 1 || *position > results.starters) {
                refuse(console,
                       "A race of " + std::to_string(results.starters) + " starters has no position " + answer + "...");
                continue;
            }
            if (ran == results.starters) {
                refuse(console, "Only " + std::to_string(results.starters) +
                                    " horses started: the others were scratched (S)...");
                continue;
            }
            if (const std::optional<std::string> refusal = tiedPlacesRefusal(finishes, *position, results.starters)) {
                refuse(console, *refusal + "...");
                continue;
            }
            const auto other = std::find_if(results.horses.begin(), results.horses.begin() + static_cast<long>(i),
                                            [&](const HorseResult& h) { return h.finish == position; });
            if (other != results.horses.begin() + static_cast<long>(i)) {
                const auto otherEntry = static_cast<std::size_t>(other - results.horses.begin());
                const HorseResult* otherBefore = keptHorse(kept, otherEntry);
                Leavable tie;
                if (before && otherBefore && before->finish == position && otherBefore->finish == position)
                    tie.kept = "y";
                console.tabTo(10);
                const std::optional<std::string> deadHeat = console.askTextOrLeave(
                    JournalKey::deadHeat,
                    entryName(race, otherEntry) + " finished " + ordinal(*position) + " too: a dead heat (y/n)", tie);
                if (!deadHeat) return false;
                if (!isYes(*deadHeat)) {
                    refuse(console, "Two horses cannot share a place without a dead heat...");
                    continue;
                }
            }
            horse.finish = static_cast<std::int16_t>(*position);
            finishes.push_back(*position);
            ++ran;
            break;
        }
        if (horse.scratched) continue;
        const std::optional<std::optional<Odds>> odds =
            askFinalOdds(console, name, before ? before->finalOdds : std::nullopt);
        if (!odds) return false;
        horse.finalOdds = *odds;
    }
    return true;
}

// A payoff, or none; nothing when the user goes back. Enter alone keeps a
// stored payoff, so `N` says the pool paid none.
std::optional<std::optional<Cents>> askPayoff(Console& console, Pool pool, const std::string& name,
                                              std::optional<Cents> before) {
    Leavable ways;
    if (before) ways.kept = dollarsText(*before);
    const std::string prompt =
        "$2 " + std::string(poolName(pool)) + " payoff of " + name + (before ? " (N if none)" : " (nothing if none)");
    for (;;) {
        console.tabTo(10);
        const std::optional<std::string> answer = console.askTextOrLeave(JournalKey::payoff, prompt, ways);
        if (!answer) return std::nullopt;
        if (answer->empty() || (before && upperCase(*answer) == "N")) return std::optional<Cents>();
        const std::optional<Cents> payoff = readDollars(*answer);
        if (!payoff) {
            refuse(console, "Type the payoff in dollars and cents, as 12.40...");
        } else if (const std::optional<std::string> refusal = payoffRefusal(*payoff)) {
            refuse(console, *refusal + "...");
        } else {
            return payoff;
        }
    }
}

// The payoffs of the horses that finished in the money, the winner first;
// false when the user goes back.
bool askPayoffs(Console& console, const LibraryRace& race, const Kept& kept, RaceResults& results) {
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < results.horses.size(); ++i)
        if (results.horses[i].finish && *results.horses[i].finish <= 3) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return *results.horses[a].finish < *results.horses[b].finish;
    });
    if (order.empty()) return true;
    console.clearViewport();
    console.tabTo(10);
    console.printLine("The $2 payoffs of the horses that finished in the money:");
    console.printLine();
    for (const std::size_t i : order) {
        HorseResult& horse = results.horses[i];
        const HorseResult* keptOfHorse = keptHorse(kept, i);
        const HorseResult before = keptOfHorse ? *keptOfHorse : HorseResult{};
        const std::tuple<Pool, std::optional<Cents>*, std::optional<Cents>> pools[] = {
            {Pool::win, &horse.win, before.win},
            {Pool::place, &horse.place, before.place},
            {Pool::show, &horse.show, before.show}};
        for (const auto& [pool, payoff, stored] : pools) {
            if (!pays(pool, *horse.finish)) continue;
            const std::optional<std::optional<Cents>> answer = askPayoff(console, pool, entryName(race, i), stored);
            if (!answer) return false;
            *payoff = *answer;
        }
    }
    return true;
}

std::string finishText(const RaceResults& results, const HorseResult& horse) {
    if (horse.scratched) return "scratched";
    if (!horse.finish) return "";
    const auto shared = std::count_if(results.horses.begin(), results.horses.end(),
                                      [&](const HorseResult& h) { return h.finish == horse.finish; });
    return ordinal(*horse.finish) + (shared > 1 ? " (dh)" : "");
}

// Right-aligned in a column of `width`.
std::string column(const std::string& text, std::size_t width = 10) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string money(const std::optional<Cents>& cents) { return column(cents ? dollarsText(*cents) : std::string()); }

// True when the user confirms, false for `n`; nothing when the user goes back.
std::optional<bool> confirmed(Console& console, const LibraryRace& race, const RaceResults& results) {
    const bool wholeScreen = race.horses.size() > summaryInFrame;
    if (wholeScreen) {
        console.resetViewport();
        console.clearScreen();
    } else {
        console.clearViewport();
    }
    console.tabTo(6);
    console.printLine(raceTitle(race.card));
    console.printLine();
    console.tabTo(6);
    console.printLine("    " + padded("Horse", 20) + "  " + padded("Finish", 10) + column("Odds", 8) + column("Win") +
                      column("Place") + column("Show"));
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        const HorseResult& horse = results.horses[i];
        console.tabTo(6);
        console.printLine(column(std::to_string(i + 1), 2) + ". " + padded(race.horses[i].row.name, 20) + "  " +
                          padded(finishText(results, horse), 10) +
                          column(horse.finalOdds ? oddsText(*horse.finalOdds) : std::string(), 8) + money(horse.win) +
                          money(horse.place) + money(horse.show));
    }
    console.printLine();
    console.tabTo(6);
    console.printLine("Starters: " + std::to_string(results.starters));
    console.printLine();
    console.tabTo(20);
    const std::optional<std::string> answer =
        console.askTextOrLeave(JournalKey::resultsCorrect, "Is all of this information correct (y/n)");
    if (wholeScreen) drawBannerFrame(console);
    if (!answer) return std::nullopt;
    return !isNo(*answer);
}

// The race's results as confirmed; nothing when the user goes back.
std::optional<RaceResults> askResults(Console& console, const LibraryRace& race, Kept kept) {
    for (;;) {
        RaceResults results;
        for (std::size_t i = 0; i < race.horses.size(); ++i) {
            // A morning line a results file gave stays: no question asks it.
            const HorseResult* before = keptHorse(kept, i);
            HorseResult& horse = results.horses.emplace_back();
            horse.entry = static_cast<std::int16_t>(i + 1);
            if (before) horse.morningLine = before->morningLine;
        }
        console.clearViewport();
        console.tabTo(10);
        console.printLine(raceTitle(race.card));
        console.printLine();
        const std::optional<std::int16_t> starters = askStarters(console, kept);
        if (!starters) return std::nullopt;
        results.starters = *starters;
        console.printLine();
        if (!askFinishes(console, race, kept, results) || !askPayoffs(console, race, kept, results))
            return std::nullopt;
        const std::optional<bool> correct = confirmed(console, race, results);
        if (!correct) return std::nullopt;
        if (*correct) return results;
        kept = results;
    }
}

}  // namespace

void enterResults(Console& console, CardLibrary& library) {
    console.clearScreen();
    drawBannerFrame(console);
    for (;;) {
        const std::vector<StoredRace> races = library.races();
        const std::optional<std::size_t> picked = pickRace(console, races, library.simulated());
        if (!picked) break;
        const LibraryRace& race = races[*picked].race;
        const std::optional<RaceResults> results = askResults(console, race, races[*picked].results);
        if (!results) continue;
        // Against the race as it was read: the race may be stored again meanwhile.
        library.storeResults({typedResults(race, *results)}, ResultsCover::wholeRace);
        console.clearViewport();
        console.tabTo(10);
        console.printLine("The results are in the card library.");
        console.printLine();
        console.tabTo(10);
        if (!isYes(
                console.askText(JournalKey::anotherResults, "Do you want to enter the results of another race (y/n)")))
            break;
    }
    console.resetViewport();
    console.clearScreen();
    console.pauseSeconds(1);
    showFarewell(console);
    console.refresh();
}

}  // namespace zeltran
