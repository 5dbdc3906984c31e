#include "race_simulator.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <random>

#include "numbers/conversions.hpp"
#include "race/race_results.hpp"
#include "race/tote_odds.hpp"
#include "rating/layoff.hpp"
#include "rating/performance_class.hpp"
#include "stats/fair_odds.hpp"
#include "stats/odds_model.hpp"
#include "stats/stats_race.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran::sim {
namespace {

using Random = std::mt19937_64;

double normal(Random& random) { return std::normal_distribution<double>(0, 1)(random); }
double uniform(Random& random) { return std::uniform_real_distribution<double>(0, 1)(random); }
int between(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
double logistic(double x) { return 1 / (1 + std::exp(-x)); }

// Three a hundred years: the first three alone up to 336,000 races of ten.
constexpr const char* tracks[] = {"AQU", "BEL", "SAR", "CD",  "KEE", "ELP", "SA",  "DMR", "GG",  "GP",
                                  "TAM", "HIA", "FG",  "LAD", "DED", "OP",  "LS",  "HOU", "PIM", "LRL",
                                  "TIM", "MTH", "MED", "ATL", "WO",  "FE",  "WDB", "AP",  "HAW", "ARL"};
static_assert(std::size(tracks) * cardsPerCentury == 3 * static_cast<std::size_t>(mostCards));

// mm/dd/yy of a day so many days before a date mm/dd/yy.
std::string daysBefore(const std::string& date, int days) {
    using namespace std::chrono;
    const int month = std::stoi(date.substr(0, 2));
    const int day = std::stoi(date.substr(3, 2));
    const int year = 2000 + std::stoi(date.substr(6, 2));
    const year_month_day then{
        sys_days{year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                std::chrono::day{static_cast<unsigned>(day)}}} -
        std::chrono::days{days}};
    char text[16];
    std::snprintf(text, sizeof text, "%02u/%02u/%02d", static_cast<unsigned>(then.month()),
                  static_cast<unsigned>(then.day()), static_cast<int>(then.year()) % 100);
    return text;
}

std::string dateText(int dayIndex) {
    // Twelve months of 28 days keep every date valid.
    const int year = 25 + dayIndex / (12 * 28);
    const int month = 1 + dayIndex / 28 % 12;
    const int day = 1 + dayIndex % 28;
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month, day, year % 100);
    return text;
}

// A position in a field of `field` for a horse of this merit: the better,
// the nearer the front.
std::int16_t position(Random& random, double merit, int field) {
    const double q = logistic(-1.2 * merit + 0.8 * normal(random));
    return static_cast<std::int16_t>(std::clamp(1 + static_cast<int>(q * field), 1, field));
}

TypedHorse typedHorse(Random& random) {
    TypedHorse t;
    t.ability = normal(random);
    t.speed = 0.6 * t.ability + 0.8 * normal(random);
    PerformanceAnswers& p = t.performance;
    p.racesUsed = static_cast<std::int16_t>(between(random, 1, 10));
    for (int race = 0; race < p.racesUsed; ++race) {
        const int field = between(random, 6, 12);
        p.fieldHorses = static_cast<std::int16_t>(p.fieldHorses + field);
        p.secondCallTotal = static_cast<std::int16_t>(p.secondCallTotal + position(random, t.speed, field));
        p.finishTotal = static_cast<std::int16_t>(p.finishTotal + position(random, t.ability, field));
        if (uniform(random) < logistic(t.ability - 1.5)) ++p.higherClassPoints;
        if (uniform(random) < logistic(-t.ability - 1.5)) ++p.lowerClassPoints;
    }
    t.layoffDays =
        static_cast<std::int16_t>(uniform(random) < 0.75 ? between(random, 3, 35) : between(random, 36, 120));
    t.workoutA = uniform(random) < logistic(t.ability);
    t.workoutB = uniform(random) < logistic(t.ability);
    t.workoutC = uniform(random) < logistic(t.ability - 0.5);
    return t;
}

// Two words, as a name in capitals the table has room for, and none that
// another horse of the race has: results are matched to horses by name.
std::string horseName(Random& random, int entry, const std::vector<LibraryHorse>& others) {
    static const char* const first[] = {"BLUE", "IRON",  "SEA", "GOLD", "NIGHT",  "RED",   "TIN",  "LAST",
                                        "DUST", "PAPER", "LOW", "HIGH", "SILVER", "NORTH", "WILD", "QUIET"};
    static const char* const second[] = {"LANTERN", "DUKE", "HAWK", "LEAF", "OWL",  "FOX",  "CUP",   "CALL",
                                         "DEVIL",   "MOON", "TIDE", "NOON", "BELL", "STAR", "RIVER", "ECHO"};
    const int a = between(random, 0, 15);
    const int b = (between(random, 0, 15) + entry) % 16;
    // Taken: the next pair along, with no draw more, so that every other
    // figure of the library stays as the seed gives it.
    for (int step = 0;; ++step) {
        std::string name = std::string(first[(a + step / 16) % 16]) + " " + second[(b + step) % 16];
        const auto same = [&](const LibraryHorse& h) { return h.row.name == name; };
        if (std::none_of(others.begin(), others.end(), same)) return name;
    }
}

ShapeMark markOf(double merit, double noise) {
    const double m = merit + noise;
    return m > 0.8 ? ShapeMark::plus : m < -0.8 ? ShapeMark::minus : ShapeMark::neutral;
}

// With the settings' factors at 100: ESI and FSI from the calls and the
// finishes, PCR from both less the net class points.
PerformanceClass plainRatings(const PerformanceAnswers& a) {
    const double beaten = a.fieldHorses - a.racesUsed;
    const int net = a.higherClassPoints - a.lowerClassPoints;
    const auto rounded = [](double x) { return static_cast<std::int16_t>(std::nearbyint(x)); };
    PerformanceClass pc;
    pc.esi = rounded((a.fieldHorses - a.secondCallTotal) / beaten * 100);
    pc.fsi = rounded((a.fieldHorses - a.finishTotal) / beaten * 100);
    pc.avgClass = static_cast<float>(static_cast<double>(net) / a.racesUsed);
    pc.pcr = rounded(a.fieldHorses / static_cast<double>(a.secondCallTotal + a.finishTotal - net) * 100);
    return pc;
}

LibraryHorse libraryHorse(Random& random, const TypedHorse& t, const RaceCard& card, int entry, bool programRatings,
                          const std::vector<LibraryHorse>& others) {
    HorseWork work;
    HorseFigures& r = work.figures;
    if (t.performance.racesUsed < fullRatingRaces) r.ratingInBrackets = true;
    if (t.performance.racesUsed >= minimumRatingRaces) {
        const PerformanceClass pc = programRatings ? computePerformanceClass(t.performance, card.distanceCode, 100, 100)
                                                   : plainRatings(t.performance);
        r.ratingsWorkedOut = true;
        r.esi = pc.esi;
        r.fsi = pc.fsi;
        r.avgClass = pc.avgClass;
        r.pcr = pc.pcr;
    }
    const LayoffMarks marks = layoffMarks(t.layoffDays, [&](WorkoutQuestion q) {
        return q == WorkoutQuestion::A ? t.workoutA : q == WorkoutQuestion::B ? t.workoutB : t.workoutC;
    });
    applyLayoffMarks(marks, work);
    if (!marks.longLayoff) {
        r.rl = markOf(t.speed, 0.5 * normal(random));
        r.str = markOf(t.ability, 0.5 * normal(random));
        // An Ability Time from a race of the other kind.
        if (uniform(random) < 0.2) r.abilityInBrackets = true;
    }
    LibraryHorse horse;
    horse.row.name = horseName(random, entry, others);
    {
        // Six furlongs in seconds, or a mile in seconds less its first minute.
        const bool sprint = isSprint(card.distanceCode);
        const int fifths =
            static_cast<int>(std::lround(5 * ((sprint ? 71.0 : 37.0) - 0.8 * t.ability + 0.6 * normal(random))));
        r.abilityTime = static_cast<float>(fifths / 5 + (fifths % 5) / 10.0);
        horse.abilitySeconds = fifths / 5.0 + (sprint ? 0 : 60);
    }
    horse.row.figures = r;
    return horse;
}

// The order of finish among the rated starters, drawn one place at a time
// from the true logit over the horses still running (a Plackett-Luce order).
// `form`: what the figures do not show, by entry, added to the logit.
std::vector<std::size_t> finishOrder(Random& random, const Truth& truth, const StatsRace& race,
                                     const std::vector<double>& form) {
    const RaceFeatures f = raceFeatures(race);
    std::vector<double> weight;
    for (std::size_t k = 0; k < f.rows.size(); ++k) {
        double score = form[f.horse[k]];
        for (std::size_t c = 0; c < featureCount; ++c) score += truth.coefficients[c] * f.rows[k][c];
        weight.push_back(std::exp(score));
    }
    std::vector<std::size_t> order;
    std::vector<bool> placed(weight.size(), false);
    for (std::size_t place = 0; place < weight.size(); ++place) {
        double total = 0;
        for (std::size_t i = 0; i < weight.size(); ++i) total += placed[i] ? 0 : weight[i];
        double pick = uniform(random) * total;
        std::size_t chosen = 0;
        for (std::size_t i = 0; i < weight.size(); ++i) {
            if (placed[i]) continue;
            chosen = i;
            pick -= weight[i];
            if (pick <= 0) break;
        }
        placed[chosen] = true;
        order.push_back(f.horse[chosen]);
    }
    return order;
}

// The $2 win payoff at these odds: 2 x (odds + 1), the breakage to the dime
// below, $2.10 at least.
Cents winPayoff(Odds odds) {
    const std::int64_t cents = 200LL * (odds.numerator + odds.denominator) / odds.denominator;
    return std::max<Cents>(210, static_cast<Cents>(cents / 10 * 10));
}

// The chances a public of these eyes makes of the true ones, over the
// horses that have one.
std::vector<double> publicChances(Random& random, const std::vector<double>& truth, double bias, double noise) {
    std::vector<double> strength(truth.size(), 0);
    double total = 0;
    for (std::size_t i = 0; i < truth.size(); ++i) {
        if (truth[i] <= 0) continue;
        strength[i] = std::exp(bias * std::log(truth[i]) + noise * normal(random));
        total += strength[i];
    }
    for (double& s : strength) s = total > 0 ? s / total : 0;
    return strength;
}

// Odds to 1 of a chance after the takeout, to the hundredth below, within
// the tote's bounds.
Odds toteOddsOf(double chance, double takeout) {
    const double odds = (1 - takeout) / chance - 1;
    const double low = shortestOdds.toOne();
    const double high = longestOdds.toOne();
    const auto hundredths = static_cast<std::int64_t>(std::floor(std::clamp(odds, low, high) * 100 + 1e-9));
    return *oddsOf(std::max<std::int64_t>(hundredths, 5), 100);
}

// The place and show payoffs of the horses `pool` pays, the pool bet as the
// public's win chances (`tote`) and kept less the takeout: what is left
// after each paid horse's stake back is shared alike among them, breakage to
// the dime below, $2.10 at least. A field of 4 or fewer has no show pool.
// No random draw: the races are those of the seed either way.
void placeAndShow(RaceResults& out, const std::vector<double>& tote, double takeout, Pool pool) {
    if (pool == Pool::show && out.starters <= 4) return;
    int paid = 0;
    double stakes = 0;
    for (const HorseResult& h : out.horses) {
        if (!h.finish || !pays(pool, *h.finish)) continue;
        ++paid;
        stakes += tote[static_cast<std::size_t>(h.entry - 1)];
    }
    // A horse not rated in the places: paid, but none of the public's
    // chances are its.
    const int places = pool == Pool::place ? 2 : 3;
    paid = std::max(paid, std::min(places, static_cast<int>(out.starters)));
    const double profit = std::max(0.0, 1 - takeout - stakes) / paid;
    for (HorseResult& h : out.horses) {
        if (!h.finish || !pays(pool, *h.finish)) continue;
        const double share = tote[static_cast<std::size_t>(h.entry - 1)];
        if (share <= 0) continue;
        const double dollars = 2 * (1 + profit / share);
        const auto cents = static_cast<Cents>(std::min(9999.0, dollars) * 100 + 1e-6);
        (pool == Pool::place ? h.place : h.show) = std::max<Cents>(210, cents / 10 * 10);
    }
}

// The final odds and morning lines of the race's starters, the winners'
// payoffs from their final odds, and the place and show payoffs.
void betOn(RaceResults& out, const std::vector<double>& chance, Random& crowd, const PublicOptions& eyes,
           bool deadHeat) {
    const std::vector<double> tote = publicChances(crowd, chance, eyes.bias, eyes.noise);
    const std::vector<double> morning = publicChances(crowd, chance, eyes.bias, eyes.morningNoise);
    for (std::size_t i = 0; i < out.horses.size(); ++i) {
        HorseResult& h = out.horses[i];
        if (tote[i] <= 0) continue;
        h.finalOdds = toteOddsOf(tote[i], eyes.takeout);
        const Outcome<Odds> line = readOdds(toteOdds(toteOddsOf(morning[i], eyes.takeout).toOne()));
        if (line) h.morningLine = *line;
        if (h.finish != 1) continue;
        // A dead heat halves the profit, and still pays $2.10 at least.
        const Cents payoff = winPayoff(*h.finalOdds);
        h.win = deadHeat ? std::max<Cents>(210, payoff / 2 + 100) : payoff;
    }
    placeAndShow(out, tote, eyes.takeout, Pool::place);
    placeAndShow(out, tote, eyes.takeout, Pool::show);
}

RaceResults results(Random& random, Random& crowd, const Options& options, SimulatedRace& sim,
                    std::vector<bool> scratched) {
    const Truth& truth = options.truth;
    const StoredRace& stored = sim.stored;
    StatsRace race = statsRaceOf(stored.race);
    for (std::size_t i = 0; i < race.horses.size(); ++i) race.horses[i].scratched = scratched[i];
    std::vector<double> form(race.horses.size(), 0);
    if (options.crowd.informed)
        for (double& f : form) f = options.crowd.form * normal(crowd);
    const int unrated = between(random, 0, 2);
    const bool unratedWins = unrated > 0 && uniform(random) < truth.unratedWinnerShare / (2.0 / 3);
    const std::vector<std::size_t> order = finishOrder(random, truth, race, form);

    OddsModel trueModel;
    trueModel.coefficients = truth.coefficients;
    std::vector<double> chance = horseChances(trueModel, race);
    double total = 0;
    for (std::size_t i = 0; i < chance.size(); ++i) total += chance[i] *= std::exp(form[i]);
    for (double& c : chance) c = total > 0 ? c / total : 0;
    sim.trueChances = chance;
    RaceResults out;
    int running = 0;
    for (bool s : scratched) running += !s;
    out.starters = static_cast<std::int16_t>(running + unrated);
    out.horses.resize(race.horses.size());
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        out.horses[i].entry = static_cast<std::int16_t>(i + 1);
        out.horses[i].scratched = scratched[i];
    }
    const bool deadHeat = !unratedWins && order.size() > 1 && uniform(random) < truth.deadHeatShare;
    for (std::size_t place = 0; place < order.size(); ++place) {
        HorseResult& h = out.horses[order[place]];
        const int finish = static_cast<int>(place) + 1 + (unratedWins ? 1 : 0) - (deadHeat && place == 1 ? 1 : 0);
        h.finish = static_cast<std::int16_t>(finish);
        // The draw the payoff once took, so that every race after draws as before.
        if (finish == 1) static_cast<void>(normal(random));
    }
    betOn(out, chance, crowd, options.crowd, deadHeat);
    return out;
}

}  // namespace

CardPlace cardPlace(int cardIndex) {
    const int card = cardIndex % mostCards;
    return {tracks[card / cardsPerCentury * 3 + card % 3], dateText(card % cardsPerCentury)};
}

Truth defaultTruth() {
    Truth truth;
    truth.coefficients = {0.6, 0.4, 0.1, 0.15, 0.15, 0.2, -0.3, 0.15, -0.2, -0.4, -0.15, -0.3};
    return truth;
}

std::vector<SimulatedRace> simulateLibrary(const Options& options) {
    Random random(options.seed);
    // The public's own stream: "crowd" beside the seed.
    Random crowd(options.seed ^ 0x63726f7764ULL);
    std::vector<SimulatedRace> races;
    for (int n = 0; n < options.races; ++n) {
        const int cardIndex = n / options.racesPerCard;
        SimulatedRace sim;
        RaceCard& card = sim.stored.race.card;
        CardPlace place = cardPlace(cardIndex);
        card.track = std::move(place.track);
        card.dateText = std::move(place.dateText);
        card.raceDay = dayNumber(card.dateText);
        card.raceNumber = static_cast<std::int16_t>(n % options.racesPerCard + 1);
        card.distanceCode = static_cast<std::int16_t>(uniform(random) < 0.6 ? 4 : 7);
        const DistanceEntry& length = distanceTable[static_cast<std::size_t>(card.distanceCode - 1)];
        card.furlongs = length.furlongs;
        card.distanceText = std::string(length.distanceText);
        std::vector<bool> scratched;
        for (int h = 0; h < options.horsesPerRace; ++h) {
            sim.typed.push_back(typedHorse(random));
            sim.typed.back().lastRaceDate = daysBefore(card.dateText, sim.typed.back().layoffDays);
            sim.stored.race.horses.push_back(
                libraryHorse(random, sim.typed.back(), card, h + 1, options.programRatings, sim.stored.race.horses));
            scratched.push_back(uniform(random) < options.truth.scratchShare);
        }
        sim.stored.results = results(random, crowd, options, sim, scratched);
        races.push_back(std::move(sim));
    }
    return races;
}

namespace {

// The answers of one horse, on the questions its answers lead to.
void addHorse(std::vector<std::string>& a, const TypedHorse& t, const std::string& name) {
    const PerformanceAnswers& p = t.performance;
    a.push_back(name);
    a.push_back(std::to_string(p.racesUsed));
    if (p.racesUsed >= minimumRatingRaces) {
        for (const std::int16_t total :
             {p.fieldHorses, p.secondCallTotal, p.finishTotal, p.higherClassPoints, p.lowerClassPoints}) {
            a.push_back(std::to_string(total));
        }
        a.push_back("y");  // the totals are right
    }
    a.push_back(t.lastRaceDate);
    const auto yesNo = [](bool yes) { return std::string(yes ? "y" : "n"); };
    // The workouts the layoff band asks: none up to 21 days, A then B up to
    // 28, C beyond.
    if (t.layoffDays > longestRaceShapeLayoff) {
        a.push_back(yesNo(t.workoutC));
    } else if (t.layoffDays > 21) {
        a.push_back(yesNo(t.workoutA));
        if (!t.workoutA) a.push_back(yesNo(t.workoutB));
    }
    for (const char* answer : {"11", "46.4", "111.3", "150", "3", "2", "2", "1", "1", "1", "1", "2", "18", "y"}) {
        a.emplace_back(answer);
    }
    a.push_back("n");  // the Ability Time from that race
}

}  // namespace

std::vector<std::string> cardAnswers(const std::vector<SimulatedRace>& card) {
    std::vector<std::string> a;
    if (card.empty()) return a;
    a.push_back(card.front().stored.race.card.track);
    a.push_back(card.front().stored.race.card.dateText);
    for (std::size_t r = 0; r < card.size(); ++r) {
        const SimulatedRace& race = card[r];
        a.push_back(std::to_string(race.stored.race.card.raceNumber));
        a.push_back(std::to_string(race.stored.race.card.distanceCode));
        const std::size_t horses = std::min<std::size_t>(race.typed.size(), maxHorses);
        for (std::size_t h = 0; h < horses; ++h) {
            addHorse(a, race.typed[h], race.stored.race.horses[h].row.name);
            if (h + 1 < maxHorses) a.push_back(h + 1 < horses ? "y" : "n");  // another horse
        }
        a.push_back("n");                              // no hard copy
        a.push_back("n");                              // no results file
        a.push_back(r + 1 < card.size() ? "y" : "n");  // another race
    }
    return a;
}

std::vector<StoredRace> storedRaces(const std::vector<SimulatedRace>& races) {
    std::vector<StoredRace> stored;
    for (const SimulatedRace& r : races) stored.push_back(r.stored);
    return stored;
}

}  // namespace zeltran::sim
