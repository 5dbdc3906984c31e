#include "stats_modes/model_cache.hpp"

#include "stats/model_record.hpp"
#include "stats/model_rows.hpp"
#include "stats/second_stage.hpp"

namespace zeltran {

std::optional<KeptModel> keptOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                           const std::function<const ModelRows*()>& rows, const PublicRows* crowd) {
    const std::optional<std::string> record = cache.read();
    if (record) {
        if (std::optional<OddsModel> model = modelOfRecord(*record, stamp)) return KeptModel{*model};
    }
    const std::optional<OddsModel> before = record ? modelOfAnyRecord(*record) : std::nullopt;
    const ModelRows* data = rows();
    if (data == nullptr) return std::nullopt;
    KeptModel kept;
    kept.source = before ? KeptModel::Source::refreshed : KeptModel::Source::fitted;
    kept.model = fitOddsModel(*data, before ? before->coefficients : FeatureRow{});
    if (crowd != nullptr && kept.model.races >= racesForOddsLine)
        kept.model.secondStage = fitSecondStage(*data, *crowd, kept.model.coefficients);
    kept.written = cache.write(modelRecord(kept.model, stamp));
    return kept;
}

std::optional<OddsModel> cachedOrFittedModel(std::string_view stamp, const ModelCache& cache,
                                             const LibraryRaces& races) {
    ModelRows data;
    PublicRows crowd;
    const std::optional<KeptModel> kept = keptOrFittedModel(
        stamp, cache,
        [&]() -> const ModelRows* {
            return races([&](const StatsRace& race) { crowd.add(race, data); }) ? &data : nullptr;
        },
        &crowd);
    if (!kept) return std::nullopt;
    return kept->model;
}

std::optional<std::string> keptModelLine(const KeptModel& kept) {
    if (kept.source == KeptModel::Source::kept || !kept.written) return std::nullopt;
    const int steps = kept.model.iterations;
    const std::string stepsText = std::to_string(steps) + (steps == 1 ? " Newton step" : " Newton steps");
    if (kept.source == KeptModel::Source::refreshed) {
        return "The cached model was refreshed: " + stepsText + " from the one cached before.";
    }
    return "The model is now cached for --odds, --card and --explain: " + stepsText + ".";
}

}  // namespace zeltran
