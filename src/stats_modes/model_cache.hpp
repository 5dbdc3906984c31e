#pragma once
// The odds model of the card library, taken from the cache when the record
// kept there is of the library as it is now, else fitted on its races and
// kept. A refit starts from the model kept before, when there is one: a
// few races more move it little, so Newton's method needs a step or two.
// The files are the caller's: this is the rule alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "stats/odds_model.hpp"
#include "stats/stats_race.hpp"

namespace zeltran {

class ModelRows;
class PublicRows;

struct ModelCache {
    // The record kept, nothing when there is none that reads.
    std::function<std::optional<std::string>()> read;
    // Keeps a record, true when it was kept; one not kept only costs a
    // fit next time.
    std::function<bool(const std::string&)> write;
};

// Given each race in turn; the race is good only during the call.
using StatsRaceVisitor = std::function<void(const StatsRace&)>;

// Gives the library's races to the visitor one at a time; false when they
// cannot be read (the message is the reader's to say).
using LibraryRaces = std::function<bool(const StatsRaceVisitor&)>;

struct KeptModel {
    OddsModel model;
    enum class Source {
        kept,       // the record of the library as it is
        refreshed,  // fitted from the model kept before
        fitted,     // fitted from 0: none kept, or one that does not read
    };
    Source source = Source::kept;
    bool written = false;  // the fit was kept
};

// `stamp` tells the library as it is now. The record is taken before the
// rows are made (`rows` makes them, only when they are needed), so that a
// write while they are read only costs a fit the next time. Nothing when
// the rows cannot be made (null); nothing is kept then. With `crowd`, filled
// beside the rows, the fit keeps the second stage too.
std::optional<KeptModel> keptOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                           const std::function<const ModelRows*()>& rows,
                                           const PublicRows* crowd = nullptr);

// The same over the library's races.
std::optional<OddsModel> cachedOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                             const LibraryRaces& races);

// The line --stats --model ends with when its fit was kept for the odds
// modes; none when the kept model served.
std::optional<std::string> keptModelLine(const KeptModel& kept);

}  // namespace zeltran
