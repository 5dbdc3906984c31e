// The model's texts over the simulated library of 3,000 races, kept as they
// were when the model's data were doubles: the compact rows of floats and
// the one-pass derivatives must not move a printed digit.
#include <gtest/gtest.h>

#include <string>

#include "simulated_library.hpp"
#include "stats_modes/stats_modes.hpp"
#include "stats_modes/stored_library.hpp"
#include "support/session.hpp"
#include "support/typed_journal.hpp"
#include "support/worked_cards.hpp"

namespace zeltran {
namespace {

std::string stats(const RaceFilter& filter) {
    StatsRequest request;
    request.filter = filter;
    request.model = true;
    static test::StoredLibrary library(test::simulatedStoredRaces());
    std::string out;
    writeStats(library.library(), request, [&](std::string_view t) { out += t; });
    return out;
}

TEST(ModelTextGolden, StatsModelOfEveryRaceAndOfTheSprints) {
    EXPECT_TRUE(test::matchesGolden(stats({}), "simulated_stats_model"));
    RaceFilter sprints;
    sprints.length = RaceFilter::Length::sprints;
    EXPECT_TRUE(test::matchesGolden(stats(sprints), "simulated_stats_model_sprints"));
}

TEST(ModelTextGolden, OddsAndCardOfATypedCard) {
    const OddsModel model = libraryModel(test::simulatedStoredRaces());
    const std::string journal = test::journalOf(test::twoRaces);
    std::string odds;
    std::string csv;
    std::string card;
    std::string err;
    const WriteText toErr = [&](std::string_view t) { err += t; };
    test::FakeSettingsFile settings;
    writeOdds(
        "card.journal", journal, settings, model, false, [&](std::string_view t) { odds += t; }, toErr);
    writeOdds(
        "card.journal", journal, settings, model, true, [&](std::string_view t) { csv += t; }, toErr);
    writeCard(
        "card.journal", journal, settings, model, [&](std::string_view t) { card += t; }, toErr);
    EXPECT_EQ(err, "");
    EXPECT_TRUE(test::matchesGolden(odds, "simulated_odds"));
    EXPECT_TRUE(test::matchesGolden(csv, "simulated_odds_csv"));
    EXPECT_TRUE(test::matchesGolden(card, "simulated_card"));
}

}  // namespace
}  // namespace zeltran
