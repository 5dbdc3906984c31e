#include "stats/model_record.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace zeltran {
namespace {

OddsModel sample() {
    OddsModel model;
    model.races = 2920;
    model.unratedWinnerRaces = 80;
    model.oneStarterRaces = 1;
    model.incompleteRaces = 3;
    model.iterations = 6;
    model.logLikelihood = -4523.1234567890123;
    model.uniformLogLikelihood = -6659.2;
    for (std::size_t c = 0; c < featureCount; ++c) {
        model.coefficients[c] = 0.1 * static_cast<double>(c) - 1.0 / 3;
        model.standardErrors[c] = 0.05 + 1e-17 * static_cast<double>(c);
        model.seen[c] = c != 11;
    }
    for (std::size_t r = 0; r < featureCount; ++r) {
        for (std::size_t c = 0; c < featureCount; ++c) {
            model.covariance[r * featureCount + c] = r == c ? 0.0025 : 1e-4 / 3 * static_cast<double>(r + c);
        }
    }
    return model;
}

bool same(const OddsModel& a, const OddsModel& b) {
    return a.coefficients == b.coefficients && a.standardErrors == b.standardErrors && a.covariance == b.covariance &&
           a.seen == b.seen && a.races == b.races && a.unratedWinnerRaces == b.unratedWinnerRaces &&
           a.oneStarterRaces == b.oneStarterRaces && a.incompleteRaces == b.incompleteRaces &&
           a.iterations == b.iterations && a.logLikelihood == b.logLikelihood &&
           a.uniformLogLikelihood == b.uniformLogLikelihood;
}

TEST(ModelRecord, ComesBackExactlyUnderItsStamp) {
    const std::string record = modelRecord(sample(), "cards.sqlite 1234 5678");
    const std::optional<OddsModel> back = modelOfRecord(record, "cards.sqlite 1234 5678");
    ASSERT_TRUE(back);
    EXPECT_TRUE(same(*back, sample()));
}

// The second stage comes back exactly too, and a record without one says so.
TEST(ModelRecord, TheSecondStageComesBackOrItsAbsence) {
    OddsModel model = sample();
    EXPECT_FALSE(modelOfRecord(modelRecord(model, "s"), "s")->secondStage);
    model.secondStage = SecondStage{0.9321, 1.0 / 3, 0.051, 0.056, 2920, -4400.25, -6659.2};
    const std::optional<OddsModel> back = modelOfRecord(modelRecord(model, "s"), "s");
    ASSERT_TRUE(back && back->secondStage);
    const SecondStage& a = *back->secondStage;
    const SecondStage& b = *model.secondStage;
    EXPECT_TRUE(a.modelWeight == b.modelWeight && a.publicWeight == b.publicWeight && a.modelError == b.modelError &&
                a.publicError == b.publicError && a.races == b.races && a.logLikelihood == b.logLikelihood &&
                a.uniformLogLikelihood == b.uniformLogLikelihood);
    // A weight no fit gives, or a stage line cut short, is no model.
    model.secondStage->publicError = -1;
    EXPECT_FALSE(modelOfRecord(modelRecord(model, "s"), "s"));
    model.secondStage->publicWeight = NAN;
    EXPECT_FALSE(modelOfRecord(modelRecord(model, "s"), "s"));
    std::string cut = modelRecord(sample(), "s");
    cut.replace(cut.find("stage none"), 10, "stage 12 0.5");
    EXPECT_FALSE(modelOfRecord(cut, "s"));
}

TEST(ModelRecord, AnotherStampOrASpoiledRecordIsNoModel) {
    const std::string record = modelRecord(sample(), "stamp one");
    EXPECT_FALSE(modelOfRecord(record, "stamp two"));
    EXPECT_FALSE(modelOfRecord("", "stamp one"));
    EXPECT_FALSE(modelOfRecord(record.substr(0, record.size() - 20), "stamp one"));  // cut short
    EXPECT_FALSE(modelOfRecord(record.substr(0, record.size() - 4), "stamp one"));   // no end: a write cut short
    EXPECT_FALSE(modelOfRecord(record + "feature 12 0 0 1\n", "stamp one"));
    std::string edited = record;
    edited.replace(edited.find("feature 3"), 9, "feature 4");
    EXPECT_FALSE(modelOfRecord(edited, "stamp one"));
    // Numbers no fit gives.
    OddsModel odd = sample();
    odd.standardErrors[2] = -0.1;
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    odd = sample();
    odd.races = -1;
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    odd = sample();
    odd.incompleteRaces = -1;
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    odd = sample();
    odd.coefficients[0] = std::nan("");
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    odd = sample();
    odd.covariance[3 * featureCount + 3] = -0.1;  // a variance below 0
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    odd = sample();
    odd.covariance[5] = std::nan("");
    EXPECT_FALSE(modelOfRecord(modelRecord(odd, "s"), "s"));
    // A record of the version before, without the covariance: fitted again.
    std::string older = record.substr(0, record.find("covariance 0"));
    older.replace(0, older.find('\n'), "zeltran odds model 2");
    EXPECT_FALSE(modelOfRecord(older, "stamp one"));
}

}  // namespace
}  // namespace zeltran
