#include "stats_modes/model_cache.hpp"

#include "stats/model_record.hpp"
#include "stats_modes/stats_modes.hpp"

namespace zeltran {

std::optional<OddsModel> cachedOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                             const LibraryRaces& races) {
    if (const std::optional<std::string> record = cache.read()) {
        if (std::optional<OddsModel> model = modelOfRecord(*record, stamp)) return model;
    }
    const std::optional<std::vector<StoredRace>> read = races();
    if (!read) return std::nullopt;
    const OddsModel model = libraryModel(*read);
    cache.write(modelRecord(model, stamp));
    return model;
}

}  // namespace zeltran
