// The odds model from the cache when its record is of the library as it is,
// else fitted and kept; a library that cannot be read keeps nothing.
#include "stats_modes/model_cache.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "stats/model_record.hpp"
#include "stats_modes/stats_modes.hpp"

namespace zeltran {
namespace {

struct Cache {
    std::optional<std::string> record;
    std::vector<std::string> written;
    int racesRead = 0;
    bool racesFail = false;

    std::optional<OddsModel> model(std::string_view stamp) {
        return cachedOrFittedModel(stamp,
                                   {[this] { return record; }, [this](const std::string& r) { written.push_back(r); }},
                                   [this]() -> std::optional<std::vector<StoredRace>> {
                                       ++racesRead;
                                       if (racesFail) return std::nullopt;
                                       return std::vector<StoredRace>{};
                                   });
    }
};

TEST(ModelCache, ARecordOfTheLibraryAsItIsSparesTheFitAndAnyOtherIsFittedAgainAndKept) {
    const std::string kept = modelRecord(libraryModel({}), "stamp-1");
    Cache hit{kept, {}, 0, false};
    ASSERT_TRUE(hit.model("stamp-1"));
    EXPECT_EQ(hit.racesRead, 0);
    EXPECT_TRUE(hit.written.empty());

    // A write to the library since, no record, or one that does not read.
    for (const std::optional<std::string>& record : {std::optional<std::string>(kept), std::optional<std::string>(),
                                                     std::optional<std::string>("not a record\n")}) {
        Cache miss{record, {}, 0, false};
        const std::optional<OddsModel> model = miss.model("stamp-2");
        ASSERT_TRUE(model);
        EXPECT_EQ(miss.racesRead, 1);
        ASSERT_EQ(miss.written.size(), 1u);
        EXPECT_EQ(miss.written[0], modelRecord(*model, "stamp-2"));
        EXPECT_TRUE(modelOfRecord(miss.written[0], "stamp-2"));
    }

    Cache unreadable{std::nullopt, {}, 0, true};
    EXPECT_FALSE(unreadable.model("stamp-1"));
    EXPECT_EQ(unreadable.racesRead, 1);
    EXPECT_TRUE(unreadable.written.empty());
}

}  // namespace
}  // namespace zeltran
