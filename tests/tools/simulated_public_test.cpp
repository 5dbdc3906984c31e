// The simulator's public on the simulated library of 3,000 races: the
// tote's takeout in every race's odds, a favourite-longshot bias in the win
// % by odds, a noisier morning line, payoffs from the final odds, a public
// of its own stream that leaves every figure and finish as the seed gives
// them, and an informed public that picks more winners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "race/race_results.hpp"
#include "race/tote_odds.hpp"
#include "simulated_library.hpp"
#include "stats/fair_odds.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {
namespace {

const double takeout = sim::PublicOptions{}.takeout;

// 1 / (odds + 1) over the race's horses that have final odds.
double bookOf(const RaceResults& results) {
    double book = 0;
    for (const HorseResult& h : results.horses)
        if (h.finalOdds) book += 1 / (h.finalOdds->toOne() + 1);
    return book;
}

TEST(SimulatedPublic, EveryRacesOddsHoldTheTakeout) {
    double total = 0;
    int races = 0;
    int held = 0;  // races with a horse held at 1-20 or 999.99 to 1
    for (const StoredRace& race : test::simulatedStoredRaces()) {
        bool atABound = false;
        for (const HorseResult& h : race.results->horses) {
            EXPECT_EQ(h.finalOdds.has_value(), !h.scratched);
            atABound = atABound || (h.finalOdds && (*h.finalOdds == shortestOdds || *h.finalOdds == longestOdds));
        }
        if (atABound) {
            ++held;
            continue;
        }
        // The odds to the hundredth below add a little.
        const double book = bookOf(*race.results);
        EXPECT_GE(book, 1 / (1 - takeout) - 1e-9);
        EXPECT_LT(book, 1 / (1 - takeout) + 0.02);
        total += book;
        ++races;
    }
    EXPECT_NEAR(total / races, 1 / (1 - takeout), 0.005);
    EXPECT_LT(held, races / 10);
}

// Win % by final odds against the chance the odds say (1 / (odds + 1) over
// the race's book): the favourites win more than the tote says and the
// longshots less, and so a dollar on the favourites loses less.
TEST(SimulatedPublic, TheFavouriteLongshotBiasShowsInTheWinPercentByOdds) {
    struct Band {
        double below;
        int horses = 0;
        int wins = 0;
        double said = 0;      // the chances the odds say, added
        double returned = 0;  // $2 win payoffs, in dollars
    };
    Band bands[] = {{3.0}, {10.0}, {1000.0}};
    for (const StoredRace& race : test::simulatedStoredRaces()) {
        const double book = bookOf(*race.results);
        for (const HorseResult& h : race.results->horses) {
            if (!h.finalOdds) continue;
            const double odds = h.finalOdds->toOne();
            Band& band =
                *std::find_if(std::begin(bands), std::end(bands), [&](const Band& b) { return odds < b.below; });
            ++band.horses;
            band.said += 1 / (odds + 1) / book;
            if (h.finish == 1) {
                ++band.wins;
                band.returned += *h.win / 100.0;
            }
        }
    }
    const Band& favourites = bands[0];
    const Band& longshots = bands[2];
    ASSERT_GT(favourites.horses, 3000);
    ASSERT_GT(longshots.horses, 10000);
    const auto pct = [](int wins, double horses) { return wins / horses; };
    const auto se = [](const Band& b) {
        const double p = b.said / b.horses;
        return std::sqrt(p * (1 - p) / b.horses);
    };
    EXPECT_GT(pct(favourites.wins, favourites.horses), favourites.said / favourites.horses + 2 * se(favourites));
    EXPECT_LT(pct(longshots.wins, longshots.horses), longshots.said / longshots.horses - 2 * se(longshots));
    // Over every horse, the takeout's toll, and more: the longshots bet
    // too much, the races an unrated horse won, the breakage. The
    // favourites lose less.
    double staked = 0;
    double returned = 0;
    for (const Band& b : bands) {
        staked += 2.0 * b.horses;
        returned += b.returned;
    }
    const double everyHorse = returned / staked - 1;
    EXPECT_LT(everyHorse, -takeout);
    EXPECT_GT(everyHorse, -takeout - 0.1);
    EXPECT_GT(favourites.returned / (2.0 * favourites.horses) - 1, everyHorse + 0.05);
}

// The winner is paid its final odds: 2 x (odds + 1) to the dime below; the
// morning line stands on a step of the tote and misses the truth by more.
TEST(SimulatedPublic, PayoffsFollowTheFinalOddsAndTheMorningLineIsNoisier) {
    const std::vector<sim::SimulatedRace> races = [] {
        sim::Options options;
        options.programRatings = false;
        options.races = 1000;
        return sim::simulateLibrary(options);
    }();
    double toteMiss = 0;
    double morningMiss = 0;
    int horses = 0;
    for (const sim::SimulatedRace& race : races) {
        const RaceResults& results = *race.stored.results;
        const int winners = static_cast<int>(std::count_if(results.horses.begin(), results.horses.end(),
                                                           [](const HorseResult& h) { return h.finish == 1; }));
        for (std::size_t i = 0; i < results.horses.size(); ++i) {
            const HorseResult& h = results.horses[i];
            if (!h.finalOdds) continue;
            ASSERT_TRUE(h.morningLine);
            EXPECT_EQ(toteOdds(h.morningLine->toOne()), oddsText(*h.morningLine));
            if (h.finish == 1 && winners == 1) {
                const double dollars = 2 * (h.finalOdds->toOne() + 1);
                EXPECT_LE(*h.win / 100.0, dollars + 1e-9);
                EXPECT_GT(*h.win / 100.0, dollars - 0.1);
            }
            const double truth = std::log(race.trueChances[i]);
            toteMiss += std::pow(std::log(1 / (h.finalOdds->toOne() + 1)) - truth, 2);
            morningMiss += std::pow(std::log(1 / (h.morningLine->toOne() + 1)) - truth, 2);
            ++horses;
        }
    }
    EXPECT_GT(morningMiss / horses, toteMiss / horses * 1.5);
}

// Place and show payoffs for exactly the horses those pools pay, each a
// payoff the results would take; a field of 4 or fewer has no show pool.
TEST(SimulatedPublic, PlaceAndShowPaidWhereThePoolsPay) {
    sim::Options options;
    options.programRatings = false;
    options.races = 500;
    int shows = 0;
    for (const sim::SimulatedRace& race : sim::simulateLibrary(options)) {
        const RaceResults& results = *race.stored.results;
        for (const HorseResult& h : results.horses) {
            SCOPED_TRACE(race.stored.race.card.dateText + " race " + std::to_string(race.stored.race.card.raceNumber));
            const bool place = h.finish && pays(Pool::place, *h.finish);
            const bool show = h.finish && pays(Pool::show, *h.finish) && results.starters > 4;
            EXPECT_EQ(h.place.has_value(), place);
            EXPECT_EQ(h.show.has_value(), show);
            shows += show;
            for (const std::optional<Cents>& payoff : {h.place, h.show}) {
                if (payoff) {
                    EXPECT_EQ(payoffRefusal(*payoff), std::nullopt) << *payoff;
                }
            }
            // The pool shared among more horses pays a horse less.
            if (place && show) {
                EXPECT_GE(*h.place, *h.show);
            }
        }
    }
    EXPECT_GT(shows, 1000);
}

std::vector<sim::SimulatedRace> racesWith(const sim::PublicOptions& crowd, int count) {
    sim::Options options;
    options.programRatings = false;
    options.races = count;
    options.crowd = crowd;
    return sim::simulateLibrary(options);
}

// Another public leaves every figure, finish and scratch as it was.
TEST(SimulatedPublic, ThePublicsOwnStreamLeavesTheRacesAsTheSeedGivesThem) {
    sim::PublicOptions other;
    other.bias = 1.0;
    other.noise = 0.5;
    const std::vector<sim::SimulatedRace> plain = racesWith({}, 300);
    const std::vector<sim::SimulatedRace> changed = racesWith(other, 300);
    ASSERT_EQ(plain.size(), changed.size());
    int oddsDiffer = 0;
    for (std::size_t r = 0; r < plain.size(); ++r) {
        EXPECT_EQ(plain[r].stored.race.horses, changed[r].stored.race.horses);
        const RaceResults& a = *plain[r].stored.results;
        const RaceResults& b = *changed[r].stored.results;
        EXPECT_EQ(a.starters, b.starters);
        ASSERT_EQ(a.horses.size(), b.horses.size());
        for (std::size_t i = 0; i < a.horses.size(); ++i) {
            EXPECT_EQ(a.horses[i].finish, b.horses[i].finish);
            EXPECT_EQ(a.horses[i].scratched, b.horses[i].scratched);
            oddsDiffer += a.horses[i].finalOdds != b.horses[i].finalOdds;
        }
    }
    EXPECT_GT(oddsDiffer, 1000);
}

// A public that sees each horse's form picks more winners with its
// favourite than the truth of the figures alone does; the plain public,
// which sees the truth through noise, fewer.
TEST(SimulatedPublic, AnInformedPublicsFavouriteBeatsTheFiguresTruth) {
    OddsModel truth;
    truth.coefficients = sim::defaultTruth().coefficients;
    const auto favouritesWins = [&truth](const std::vector<sim::SimulatedRace>& races) {
        std::pair<int, int> wins;  // the public's favourite, the figures' truth's
        for (const sim::SimulatedRace& race : races) {
            const std::vector<HorseResult>& horses = race.stored.results->horses;
            const std::vector<double> chances = horseChances(truth, statsRaceOf(race.stored));
            std::size_t favourite = 0;
            for (std::size_t i = 0; i < horses.size(); ++i) {
                if (horses[i].finalOdds && (!horses[favourite].finalOdds ||
                                            horses[i].finalOdds->toOne() < horses[favourite].finalOdds->toOne()))
                    favourite = i;
            }
            const auto best = std::max_element(chances.begin(), chances.end()) - chances.begin();
            wins.first += horses[favourite].finish == 1;
            wins.second += horses[static_cast<std::size_t>(best)].finish == 1;
        }
        return wins;
    };
    sim::PublicOptions informed;
    informed.informed = true;
    const auto [plainPublic, plainTruth] = favouritesWins(racesWith({}, 2000));
    const auto [knowingPublic, figuresTruth] = favouritesWins(racesWith(informed, 2000));
    EXPECT_LT(plainPublic, plainTruth);
    EXPECT_GT(knowingPublic, figuresTruth + 60) << knowingPublic << " " << figuresTruth;
}

}  // namespace
}  // namespace zeltran
