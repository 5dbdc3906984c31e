// The odds model and its check on the simulated library of 3,000 races,
// read as the library's races are read for --stats: the fit finds the truth
// the winners were drawn from, and the simulated results are ones the
// results rules take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "numbers/conversions.hpp"
#include "race/race_results.hpp"
#include "race_simulator.hpp"
#include "simulated_library.hpp"
#include "stats/model_check.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {
namespace {

// Tried on the newest fifth of the simulated library, every tenth's wins
// are within three binomial standard errors of the chances predicted for
// it, and the model beats the top PCR alone, which beats a random pick.
TEST(ModelCheck, CalibratedOnRacesItWasNotFittedOn) {
    const std::optional<ModelCheck> check = checkModel(test::simulatedLibrary());
    ASSERT_TRUE(check);
    EXPECT_EQ(check->fittedRaces + check->triedRaces, fitOddsModel(test::simulatedLibrary()).races);
    EXPECT_EQ(check->triedRaces, (check->fittedRaces + check->triedRaces) / 5);
    ASSERT_EQ(check->model.deciles.size(), 10u);
    double previous = 0;
    for (const CalibrationRow& row : check->model.deciles) {
        SCOPED_TRACE(row.predictedPct);
        const double p = row.predictedPct / 100;
        const double se = std::sqrt(p * (1 - p) / row.horses);
        EXPECT_NEAR(row.observedPct / 100, p, 3 * se + 0.005);
        EXPECT_GE(row.predictedPct, previous);
        previous = row.predictedPct;
    }
    EXPECT_GT(check->model.mcFaddenR2(), check->topPcr.mcFaddenR2());
    EXPECT_GT(check->topPcr.mcFaddenR2(), 0.0);
    EXPECT_GT(check->model.topPickWinPct, check->topPcr.topPickWinPct);
}

TEST(ModelCheck, NoneFromFewerThanAHundredRacesWithARatedWinner) {
    std::vector<StatsRace> races(test::simulatedLibrary().begin(), test::simulatedLibrary().begin() + 120);
    int usable = 0;
    for (const StatsRace& r : races) usable += fitUse(r) == FitUse::fitted;
    while (usable >= racesForOddsLine) {
        usable -= fitUse(races.back()) == FitUse::fitted;
        races.pop_back();
    }
    EXPECT_FALSE(checkModel(races));
}

// The simulated library: winners drawn from a known logit on the figures
// of 3,000 races. The fit finds every coefficient within three of its
// standard errors of the truth.
TEST(OddsModel, FindsTheTruthOfASimulatedLibrary) {
    const sim::Truth truth = sim::defaultTruth();
    const OddsModel model = fitOddsModel(test::simulatedLibrary());
    EXPECT_GT(model.races, 2800);
    EXPECT_GT(model.unratedWinnerRaces, 0);
    EXPECT_LT(model.iterations, 20);
    for (std::size_t c = 0; c < featureCount; ++c) {
        SCOPED_TRACE(featureNames[c]);
        // Every simulated horse has an Ability Time, as every rated horse of a run does.
        EXPECT_EQ(model.seen[c], c != static_cast<std::size_t>(Feature::noAbilityTime));
        if (!model.seen[c]) continue;
        EXPECT_GT(model.standardErrors[c], 0.0);
        EXPECT_LT(model.standardErrors[c], 0.25);
        EXPECT_NEAR(model.coefficients[c], truth.coefficients[c], 3 * model.standardErrors[c]);
    }
    EXPECT_GT(model.mcFaddenR2(), 0.05);
    EXPECT_LT(model.logLikelihood, 0.0);
    EXPECT_GT(model.logLikelihood, model.uniformLogLikelihood);
}

// The simulated results are ones a handicapper could type or import: each
// name once in its race, so that results find their horse, and every win
// payoff one the results take (a dead heat's too).
TEST(SimulatedLibrary, ResultsAsTheResultsRulesTakeThem) {
    int deadHeats = 0;
    for (const StoredRace& race : test::simulatedStoredRaces()) {
        SCOPED_TRACE(race.race.card.dateText + " race " + std::to_string(race.race.card.raceNumber));
        std::set<std::string> names;
        for (const LibraryHorse& horse : race.race.horses) names.insert(horse.row.name);
        EXPECT_EQ(names.size(), race.race.horses.size());
        int winners = 0;
        for (const HorseResult& result : race.results->horses) {
            if (result.win) {
                EXPECT_EQ(payoffRefusal(*result.win), std::nullopt) << *result.win;
            }
            winners += result.finish == 1;
        }
        deadHeats += winners > 1;
    }
    EXPECT_GT(deadHeats, 0);
}

// A library is known by track, day and race number: a card that shared
// both with one before it would replace that one's races, and a library of
// a million races would hold far fewer. The first hundred years keep their
// three tracks, so the libraries of up to 336,000 races are as they were.
TEST(SimulatedLibrary, EveryCardUpToTheMostHasATrackAndDayOfItsOwn) {
    // A track of up to four letters and the day, in one number, for speed.
    std::vector<std::uint64_t> places;
    for (int card = 0; card < sim::mostCards; ++card) {
        const sim::CardPlace place = sim::cardPlace(card);
        ASSERT_LE(place.track.size(), 4u);
        std::uint64_t key = 0;
        for (const char c : place.track) key = key << 8 | static_cast<unsigned char>(c);
        places.push_back(key << 32 | static_cast<std::uint32_t>(dayNumber(place.dateText)));
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(std::adjacent_find(places.begin(), places.end()), places.end());

    const struct {
        int card;
        const char* track;
        const char* date;
    } cases[] = {
        {0, "AQU", "01/01/25"},
        {1, "BEL", "01/02/25"},
        {2, "SAR", "01/03/25"},
        {sim::cardsPerCentury - 1, "SAR", "12/28/24"},
        {sim::cardsPerCentury, "CD", "01/01/25"},
        {sim::mostCards - 1, "ARL", "12/28/24"},
        {sim::mostCards, "AQU", "01/01/25"},  // round again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const sim::CardPlace place = sim::cardPlace(c.card);
        EXPECT_EQ(place.track, c.track);
        EXPECT_EQ(place.dateText, c.date);
    }
}

}  // namespace
}  // namespace zeltran
