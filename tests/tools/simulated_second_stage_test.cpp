// The second stage on simulated libraries, against the truth worked out
// from the simulator's public.
//
// A horse's true log chance is M + f, less the race's constant: M the
// figures' part, which the odds model fits, and f its form today, N(0, s^2)
// with s the simulator's `form` for the informed public and 0 for the plain
// one. The public's log chance is b (M + f) + n e, b its bias (0.85) and n
// its noise (0.4), e N(0, 1). What the public adds to the model,
// P - b M = b f + n e, gives the best guess of f as k (P - b M) with
// k = b s^2 / (b^2 s^2 + n^2); so the true log chance is about
// (1 - k b) M + k P. For the informed public (s = 1) k = 0.85 / 0.8825:
// the model's weight 0.181 and the public's 0.963. For the plain public
// (s = 0) the public tells nothing the figures do not: 1 and 0.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "race_simulator.hpp"
#include "simulated_library.hpp"
#include "stats/model_rows.hpp"
#include "stats/second_stage.hpp"
#include "stats_modes/library_races.hpp"

namespace zeltran {
namespace {

struct Truth {
    double model;
    double crowd;
};

Truth truthOf(const sim::PublicOptions& crowd) {
    const double s2 = crowd.informed ? crowd.form * crowd.form : 0.0;
    const double b = crowd.bias;
    const double k = b * s2 / (b * b * s2 + crowd.noise * crowd.noise);
    return {1 - k * b, k};
}

struct Fitted {
    ModelRows data;
    PublicRows crowd;
    SecondStage stage;
    std::optional<SecondStageCheck> check;
};

std::unique_ptr<Fitted> fitted(const std::vector<StatsRace>& races) {
    auto out = std::make_unique<Fitted>();
    for (const StatsRace& race : races) out->crowd.add(race, out->data);
    const OddsModel model = fitOddsModel(out->data);
    out->stage = fitSecondStage(out->data, out->crowd, model.coefficients).value();
    out->check = checkSecondStage(out->data, out->crowd, model.coefficients);
    return out;
}

sim::PublicOptions informedPublic() {
    sim::PublicOptions crowd;
    crowd.informed = true;
    return crowd;
}

const Fitted& plain() {
    static const std::unique_ptr<Fitted> f = fitted(test::simulatedLibrary());
    return *f;
}

const Fitted& informed() {
    static const std::unique_ptr<Fitted> f = [] {
        sim::Options options;
        options.programRatings = false;
        options.crowd = informedPublic();
        return fitted(statsRacesOf(sim::storedRaces(sim::simulateLibrary(options))));
    }();
    return *f;
}

TEST(SimulatedSecondStage, WeightsWithinThreeErrorsOfTheTruth) {
    struct Case {
        const char* name;
        const Fitted& fit;
        Truth truth;
    };
    const Truth plainTruth = truthOf({});
    const Truth informedTruth = truthOf(informedPublic());
    EXPECT_NEAR(informedTruth.model, 0.181, 0.001);
    EXPECT_NEAR(informedTruth.crowd, 0.963, 0.001);
    for (const Case& c : {Case{"plain", plain(), plainTruth}, Case{"informed", informed(), informedTruth}}) {
        const SecondStage& s = c.fit.stage;
        // Every fitted race of the simulator has its final odds.
        EXPECT_EQ(s.races, c.fit.data.races()) << c.name;
        EXPECT_NEAR(s.modelWeight, c.truth.model, 3 * s.modelError) << c.name;
        EXPECT_NEAR(s.publicWeight, c.truth.crowd, 3 * s.publicError) << c.name;
        EXPECT_GT(s.modelError, 0.01) << c.name;
        EXPECT_LT(s.modelError, 0.1) << c.name;
        EXPECT_LT(s.publicError, 0.1) << c.name;
    }
    // Where the truth is both, both weigh.
    EXPECT_GT(informed().stage.modelWeight, 0);
    EXPECT_GT(informed().stage.publicWeight, 0);
}

TEST(SimulatedSecondStage, ThePublicThatSeesMoreWeighsMore) {
    EXPECT_GT(informed().stage.publicWeight, plain().stage.publicWeight + 0.5);
    EXPECT_LT(informed().stage.modelWeight, plain().stage.modelWeight - 0.5);
}

// On the newest fifth: the combined chance is never worse than the better
// of the two by more than its two fitted weights can cost, and with the
// informed public it is better than either.
TEST(SimulatedSecondStage, HeldOutTheCombinedChanceIsAtLeastTheBetterOfTheTwo) {
    for (const Fitted* f : {&plain(), &informed()}) {
        ASSERT_TRUE(f->check);
        const SecondStageCheck& c = *f->check;
        EXPECT_EQ(c.triedRaces, f->data.races() / 5);
        EXPECT_EQ(c.fittedRaces, f->data.races() - c.triedRaces);
        EXPECT_GT(c.combined.logLikelihood, std::max(c.crowd.logLikelihood, c.model.logLikelihood) - 2);
        EXPECT_GT(c.combined.mcFaddenR2(), 0.3);
    }
    const SecondStageCheck& c = *informed().check;
    EXPECT_GT(c.combined.logLikelihood, c.crowd.logLikelihood);
    EXPECT_GT(c.crowd.logLikelihood, c.model.logLikelihood + 50);
    EXPECT_GT(c.combined.topPickWinPct, c.model.topPickWinPct);
    // The plain public's bias and noise cost it against the figures' truth.
    EXPECT_GT(plain().check->model.logLikelihood, plain().check->crowd.logLikelihood + 20);
}

}  // namespace
}  // namespace zeltran
