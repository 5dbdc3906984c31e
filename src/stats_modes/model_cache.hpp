#pragma once
// The odds model of the card library, taken from the cache when the record
// kept there is of the library as it is now, else fitted on its races and
// kept. The files are the caller's: this is the rule alone.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/card_library.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {

struct ModelCache {
    // The record kept, nothing when there is none that reads.
    std::function<std::optional<std::string>()> read;
    // Keeps a record; a record not kept only costs a fit next time.
    std::function<void(const std::string&)> write;
};

// The library's races, or nothing when they cannot be read (the message is
// the reader's to say).
using LibraryRaces = std::function<std::optional<std::vector<StoredRace>>()>;

// `stamp` tells the library as it is now. The record is taken before the
// races are read, so that a write while they are read only costs a fit the
// next time. Nothing when the races cannot be read; nothing is kept then.
std::optional<OddsModel> cachedOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                             const LibraryRaces& races);

}  // namespace zeltran
