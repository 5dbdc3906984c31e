// The odds model from the cache when its record is of the library as it is,
// else fitted and kept; a library that cannot be read keeps nothing.
#include "stats_modes/model_cache.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "race_simulator.hpp"
#include "stats/model_record.hpp"
#include "stats/model_rows.hpp"
#include "stats_modes/library_races.hpp"
#include "stats_modes/small_simulated_library.hpp"
#include "stats_modes/stats_modes.hpp"
#include "stats_modes/stored_library.hpp"

namespace zeltran {
namespace {

// Plays both the cache and the library for cachedOrFittedModel: record is what the cache holds,
// written collects what it is given to keep, racesRead counts the passes over the library, and
// racesFail makes such a pass fail. A write goes to written only and leaves record as it was.
struct Cache {
    std::optional<std::string> record;
    std::vector<std::string> written;
    int racesRead = 0;
    bool racesFail = false;

    std::optional<OddsModel> model(std::string_view stamp) {
        return cachedOrFittedModel(stamp,
                                   {[this] { return record; },
                                    [this](const std::string& r) {
                                        written.push_back(r);
                                        return true;
                                    }},
                                   [this](const StatsRaceVisitor&) {
                                       // The visitor is never handed a race, so a model fitted
                                       // here rests on no races, like libraryModel({}). Returning
                                       // true still counts as a library read to its end.
                                       ++racesRead;
                                       return !racesFail;
                                   });
    }
};

TEST(ModelCache, ARecordOfTheLibraryAsItIsSparesTheFitAndAnyOtherIsFittedAgainAndKept) {
    const std::string kept = modelRecord(libraryModel({}), "stamp-1");
    Cache hit{kept, {}, 0, false};
    ASSERT_TRUE(hit.model("stamp-1"));
    // The stamp matches, so the library must not be read even once, nor the record written again.
    EXPECT_EQ(hit.racesRead, 0);
    EXPECT_TRUE(hit.written.empty());

    // A write to the library since, no record, or one that does not read.
    for (const std::optional<std::string>& record : {std::optional<std::string>(kept), std::optional<std::string>(),
                                                     std::optional<std::string>("not a record\n")}) {
        // Each of the three records has to lead to the same result: one pass over the library and
        // one new record, under the stamp asked for.
        Cache miss{record, {}, 0, false};
        const std::optional<OddsModel> model = miss.model("stamp-2");
        ASSERT_TRUE(model);
        EXPECT_EQ(miss.racesRead, 1);
        ASSERT_EQ(miss.written.size(), 1u);
        EXPECT_EQ(miss.written[0], modelRecord(*model, "stamp-2"));
        EXPECT_TRUE(modelOfRecord(miss.written[0], "stamp-2"));
    }

    // A failed pass gives no model and writes nothing; a record kept from it would be served under
    // this stamp from then on.
    Cache unreadable{std::nullopt, {}, 0, true};
    EXPECT_FALSE(unreadable.model("stamp-1"));
    EXPECT_EQ(unreadable.racesRead, 1);
    EXPECT_TRUE(unreadable.written.empty());
}

const std::vector<StoredRace>& simulated() { return test::smallSimulatedLibrary(); }

// Takes the first count races, which may not be more than there are.
ModelRows rowsOf(const std::vector<StoredRace>& races, std::size_t count) {
    ModelRows rows;
    for (std::size_t r = 0; r < count; ++r) rows.add(statsRaceOf(races[r]));
    return rows;
}

// A race stored since the model was kept: the refit starts from the kept
// model and reaches the fit from 0 in two or three steps; the line says which
// it was, and nothing when the kept model served or the fit was not kept.
TEST(ModelCache, ARefitStartsFromTheModelKeptBefore) {
    // Leaves out the last race, so the two sets of rows differ by the one race stored since.
    const ModelRows before = rowsOf(simulated(), simulated().size() - 1);
    const ModelRows now = rowsOf(simulated(), simulated().size());
    const OddsModel cold = fitOddsModel(now);
    std::vector<std::string> written;
    // Makes a cache that holds the given record and whose write reports kept. The record and the
    // flag are captured by value because the functions outlive this call; written is shared by all
    // the caches of the test.
    const auto keep = [&](std::optional<std::string> record, bool kept = true) {
        return ModelCache{[record] { return record; },
                          [&written, kept](const std::string& r) {
                              written.push_back(r);
                              return kept;
                          }};
    };
    // The record's stamp-1 is not the stamp-2 asked for, so its model cannot serve as it is but
    // can still be the starting point.
    const std::optional<KeptModel> warm =
        keptOrFittedModel("stamp-2", keep(modelRecord(fitOddsModel(before), "stamp-1")), [&] { return &now; });
    ASSERT_TRUE(warm);
    EXPECT_EQ(warm->source, KeptModel::Source::refreshed);
    EXPECT_LE(warm->model.iterations, 3);
    EXPECT_LT(warm->model.iterations, cold.iterations);
    // Starting nearer only saves steps: both fits have to end at the same coefficients, whichever
    // point they began from.
    for (std::size_t c = 0; c < featureCount; ++c) EXPECT_NEAR(warm->model.coefficients[c], cold.coefficients[c], 1e-9);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], modelRecord(warm->model, "stamp-2"));
    EXPECT_EQ(keptModelLine(*warm), "The cached model was refreshed: " + std::to_string(warm->model.iterations) +
                                        " Newton step" + (warm->model.iterations == 1 ? "" : "s") +
                                        " from the one cached before.");

    // A record that does not read offers no starting point, so the fit takes exactly as many steps
    // as the one from 0.
    const std::optional<KeptModel> fresh = keptOrFittedModel("stamp-2", keep("not a record\n"), [&] { return &now; });
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->source, KeptModel::Source::fitted);
    EXPECT_EQ(fresh->model.iterations, cold.iterations);
    EXPECT_EQ(keptModelLine(*fresh), "The model is now cached for --odds, --card and --explain: " +
                                         std::to_string(cold.iterations) + " Newton steps.");

    // The write reports failure here: the model is still given, but no line may say that it was
    // cached.
    const std::optional<KeptModel> notKept =
        keptOrFittedModel("stamp-3", keep(std::nullopt, false), [&] { return &now; });
    ASSERT_TRUE(notKept);
    EXPECT_FALSE(keptModelLine(*notKept));

    // Counts how often the rows are asked for. written[0] is the refreshed record under stamp-2,
    // so it serves without them.
    int made = 0;
    const std::optional<KeptModel> served = keptOrFittedModel("stamp-2", keep(written[0]), [&] {
        ++made;
        return &now;
    });
    ASSERT_TRUE(served);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(served->source, KeptModel::Source::kept);
    EXPECT_FALSE(keptModelLine(*served));
}

// --stats --model over every race gives the model the cache keeps, and the
// same text from the kept record with no last line; a filter leaves the
// cache alone.
TEST(ModelCache, StatsModelOverEveryRaceKeepsItsFitForTheOddsModes) {
    std::optional<std::string> record;
    int writes = 0;
    // Both stamps share one record and one count of writes, captured by reference, so what one run
    // writes the next run reads.
    const auto at = [&](std::string stamp) {
        return ModelCacheAt{std::move(stamp),
                            {[&] { return record; },
                             [&](const std::string& r) {
                                 record = r;
                                 ++writes;
                                 return true;
                             }}};
    };
    StatsRequest request;
    request.model = true;
    test::StoredLibrary library(simulated());
    const auto stats = [&](const ModelCacheAt* cached) {
        std::string out;
        writeStats(
            library.library(), request, [&](std::string_view t) { out += t; }, cached);
        return out;
    };
    // Without a cache the text is the yardstick: the run that fits and keeps must begin with
    // exactly this and add only its last line.
    const std::string plain = stats(nullptr);
    const ModelCacheAt first = at("stamp-1");
    const std::string fitted = stats(&first);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(fitted.rfind(plain, 0), 0u);
    EXPECT_EQ(fitted.substr(plain.size()).rfind("\nThe model is now cached for --odds, --card and --explain: ", 0), 0u)
        << fitted.substr(plain.size());
    ASSERT_TRUE(record);
    EXPECT_TRUE(modelOfRecord(*record, "stamp-1"));
    // The second run under the same stamp is served from the record: the same text without the
    // last line, and no second write.
    EXPECT_EQ(stats(&first), plain);
    EXPECT_EQ(writes, 1);

    request.filter.length = RaceFilter::Length::routes;
    // The stamp is new on purpose: the record is out of date for it, so a run over every race
    // would write again. The count staying at 1 shows that the filter kept the model of the routes
    // out of the cache.
    const ModelCacheAt second = at("stamp-2");
    const std::string routes = stats(&second);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(routes, stats(nullptr));
}

}  // namespace
}  // namespace zeltran
