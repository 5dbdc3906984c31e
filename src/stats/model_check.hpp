#pragma once
// How well the odds model foretells races it was not fitted on: fitted on
// the older four fifths of the races, tried on the newest fifth, beside
// the plain rule of backing the top PCR.
#include <optional>
#include <vector>

#include "stats/odds_model.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

// One tenth of the tried horses, by predicted chance.
struct CalibrationRow {
    int horses = 0;
    double predictedPct = 0;  // the mean chance
    double observedPct = 0;   // the share of wins (a dead heat's winners half each)
};

struct CheckedModel {
    double logLikelihood = 0;         // over the tried races
    double uniformLogLikelihood = 0;  // 1 / starters
    double topPickWinPct = 0;         // the horse of the highest chance won (ties share)
    std::vector<CalibrationRow> deciles;

    double mcFaddenR2() const { return uniformLogLikelihood < 0 ? 1 - logLikelihood / uniformLogLikelihood : 0; }
};

struct ModelCheck {
    int fittedRaces = 0;  // the older four fifths
    int triedRaces = 0;   // the newest fifth
    CheckedModel model;
    // The top PCR (ties share) gets the win share its kind had in the
    // fitted races, the others share the rest alike.
    CheckedModel topPcr;
};

class ModelRows;

// Over the fitted races of `data` by day, the fit on the older four fifths
// from `start` (the fit on them all is near: it saves steps); none with
// fewer than racesForOddsLine races.
std::optional<ModelCheck> checkModel(const ModelRows& data, const FeatureRow& start = {});

// Over races with complete results whose winner was rated (FitUse::fitted).
std::optional<ModelCheck> checkModel(const std::vector<StatsRace>& races);

}  // namespace zeltran
