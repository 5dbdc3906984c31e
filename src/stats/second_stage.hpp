#pragma once
// The public in the model: a second conditional logit on two terms of each
// horse, the log of the odds model's chance and the log of the public's
// chance from the tote's final odds, the combination bettors who beat the
// tote published. The model's chance of a race is the one of a fit without
// the race's fold of the library (five folds by date), so that the second
// stage weighs the model as it does on races it was not fitted on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "stats/odds_model.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

class ModelRows;

// Which of a horse's odds the public's chance is taken from: the tote's
// final odds (the second stage is fitted on them), or the odds before post
// (the tote board minutes before, else the morning line).
enum class OddsSource { final, beforePost };

// The public's chance of each horse by index into race.horses: 1 / (odds
// + 1) over the race's starters, normalised, which takes the takeout out; 0
// for a scratch. None when a starter has no such odds.
std::optional<std::vector<double>> publicChances(const StatsRace& race, OddsSource source);

// No second stage from fewer races with final odds than this.
constexpr int racesForSecondStage = 100;

// The combined chance of each horse by index into race.horses, from the
// model's (as horseChances gives them): model^a x public^b, normalised over
// the starters. None where a starter has no public odds of the source.
std::optional<std::vector<double>> combinedChances(const SecondStage& stage, const StatsRace& race,
                                                   const std::vector<double>& modelChances,
                                                   OddsSource source = OddsSource::beforePost);

// Beside the odds model's rows: each fitted race's day, and for a race
// whose every starter had final odds, the log of the public's chance of
// each of its rows.
class PublicRows {
public:
    // Adds the race to `data` as well, which must have no races of others.
    void add(const StatsRace& race, ModelRows& data);

    // Fitted races with every starter's final odds.
    int races() const { return withOdds_; }
    std::int32_t day(std::size_t set) const { return days_[set]; }
    bool hasOdds(std::size_t set) const { return first_[set] != none; }
    // The set's rows' log public chances; only for a set with odds.
    std::span<const double> logPublic(std::size_t set) const;

private:
    static constexpr std::uint32_t none = UINT32_MAX;
    std::vector<std::int32_t> days_;
    std::vector<std::uint32_t> first_;  // into logPublic_, by set
    std::vector<std::uint32_t> count_;
    std::vector<double> logPublic_;
    int withOdds_ = 0;
};

constexpr int crossFolds = 5;

// The fold (0 to 4) of each of `sets`, given oldest first: five runs of
// nearly equal size, the races of one day in one fold.
std::vector<int> foldsByDate(const PublicRows& crowd, std::span<const std::size_t> sets);

// The model's chances of each of `sets` (oldest first) that has final
// odds, each from a fit on the others of `sets` outside its fold.
struct CrossFitted {
    std::vector<std::size_t> sets;
    std::vector<int> fold;
    std::vector<std::vector<double>> chances;  // by the set's rows
};
CrossFitted crossFit(const ModelRows& data, const PublicRows& crowd, std::span<const std::size_t> sets,
                     const FeatureRow& start = {});

// Over every race of `data` (`start` the model's fit, for the fold fits);
// none with fewer than racesForSecondStage races with final odds.
std::optional<SecondStage> fitSecondStage(const ModelRows& data, const PublicRows& crowd, const FeatureRow& start = {});

// A rule's chances tried on the held-out races.
struct HeldOut {
    double logLikelihood = 0;
    double uniformLogLikelihood = 0;
    double topPickWinPct = 0;  // the horse of the highest chance won (ties share)

    double mcFaddenR2() const { return uniformLogLikelihood < 0 ? 1 - logLikelihood / uniformLogLikelihood : 0; }
};

// The newest fifth of the model's races by day, as the model's check takes
// it, tried by the public alone, the model fitted on the older four fifths
// and the second stage fitted (cross-fitted) on them too; only the races
// with final odds of each part count.
struct SecondStageCheck {
    int fittedRaces = 0;
    int triedRaces = 0;
    HeldOut crowd;
    HeldOut model;
    HeldOut combined;
};
std::optional<SecondStageCheck> checkSecondStage(const ModelRows& data, const PublicRows& crowd,
                                                 const FeatureRow& start = {});

// The chances `chance` of races beside their win shares `won`, each race's
// horses in the same order.
HeldOut heldOut(std::span<const std::vector<double>> chance, std::span<const std::vector<double>> won);

}  // namespace zeltran
