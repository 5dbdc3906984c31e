#pragma once
// A card library whose truth is known. Every horse has a hidden ability
// (and an early speed that goes with it); the totals a handicapper would
// add up from its past performances follow from them with noise, and its
// ESI, FSI, AvgClass, PCR and Rec come from those totals through the
// program's own calculations. Each race's winner, and the order behind it,
// is then drawn from a conditional logit with known coefficients on the
// same features the odds model fits. Deterministic for a seed.
#include <cstdint>
#include <string>
#include <vector>

#include "race/card_library.hpp"
#include "race/horse_work.hpp"
#include "stats/race_features.hpp"

namespace zeltran::sim {

struct Truth {
    FeatureRow coefficients{};
    double unratedWinnerShare = 0.03;  // races won by a horse not rated
    double deadHeatShare = 0.01;       // races with a dead heat for the win
    double scratchShare = 0.02;        // rated horses scratched
};

// PCR and the Ability Time matter most; brackets, missing figures and a
// poor Rec count against a horse.
Truth defaultTruth();

// What was typed for one horse, so that its answers can be given to the
// dialogue: the PCR's totals, the last race's date and the workouts.
struct TypedHorse {
    double ability = 0;  // hidden
    double speed = 0;    // hidden
    PerformanceAnswers performance;
    std::string lastRaceDate;
    std::int16_t layoffDays = 0;
    bool workoutA = false;
    bool workoutB = false;
    bool workoutC = false;
};

struct SimulatedRace {
    StoredRace stored;              // as the library holds it, results and all
    std::vector<TypedHorse> typed;  // by entry, beside stored.race.horses
    // The true chance of each rated horse, by entry, as the finish was drawn
    // (the form too, for an informed public); 0 for a scratch.
    std::vector<double> trueChances;
};

// The public that bets the races: it sees each horse's true chance through
// a favourite-longshot bias and noise, and the tote keeps a takeout. Its
// log strength of a horse is bias x log(true chance) + noise x N(0, 1); its
// chances are those strengths normalised over the race's rated starters;
// a horse's final odds are (1 - takeout) / chance - 1 to the hundredth
// below (from 1-20 to 999.99), so that 1 / (odds + 1) over a race sums to
// about 1 / (1 - takeout). The morning line the same with noisier eyes,
// at the tote's step nearest it. The public is drawn from a random stream
// of its own, so that the races' figures and finishes are those of the
// seed with or without it.
struct PublicOptions {
    double takeout = 0.17;
    double bias = 0.85;  // below 1 the longshots are bet too much and the favourites too little
    double noise = 0.4;
    double morningNoise = 0.9;
    // A public that sees more than the figures: each horse's form today,
    // N(0, 1) from the public's stream, adds `form` x form to the true
    // logit of its finish, which the figures do not show.
    bool informed = false;
    double form = 1.0;
};

struct Options {
    // The ratings from the totals through the program's own exact
    // calculation, or in plain double arithmetic: the same figures but for
    // a rare half at the rounding, and some hundred times quicker in the
    // sanitized test build, where thousands of races are made each run.
    bool programRatings = true;
    int races = 3000;
    int horsesPerRace = 10;
    int racesPerCard = 10;
    std::uint64_t seed = 20261221;
    Truth truth = defaultTruth();
    PublicOptions crowd;
};

// Where and when a card is run: three tracks in turn, a card a day. Dates
// of two-digit years hold a hundred years of cards; each hundred years more
// goes to three other tracks, so that no two cards of mostCards share a
// track and day (after them the places come round again).
constexpr int cardsPerCentury = 100 * 12 * 28;
constexpr int mostCards = 10 * cardsPerCentury;
struct CardPlace {
    std::string track;
    std::string dateText;
};
CardPlace cardPlace(int cardIndex);

// Cards of `racesPerCard` races, at the places of cardPlace. The $2 win
// payoff is 2 x (final odds + 1) to the dime below, $2.10 at least.
std::vector<SimulatedRace> simulateLibrary(const Options& options);

// The answers the dialogue takes for a card of these races (one track and
// date), from the track question to the farewell: each horse's name, the
// PCR's totals, its last race's date and workouts as typed, then one most
// recent race the same for every horse (a route of 1 1/16 miles, its
// Ability Time taken from it) and no hard copy or file. Replayed, the card
// gives each horse the ESI, FSI, AvgClass, PCR and Rec of its library race;
// its Ability Time and race shape are that recent race's. A journal of
// these answers is what --import takes.
std::vector<std::string> cardAnswers(const std::vector<SimulatedRace>& card);

// The races alone, as the library would give them back.
std::vector<StoredRace> storedRaces(const std::vector<SimulatedRace>& races);

}  // namespace zeltran::sim
