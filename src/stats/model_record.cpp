#include "stats/model_record.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace zeltran {
namespace {

// 4: the second stage too; a record of 3 or before is fitted again.
constexpr std::string_view firstLine = "zeltran odds model 4";

std::string exact(double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

}  // namespace

std::string modelRecord(const OddsModel& model, std::string_view stamp) {
    std::string record = std::string(firstLine) + "\n";
    record += "stamp " + std::string(stamp) + "\n";
    record += "races " + std::to_string(model.races) + " " + std::to_string(model.unratedWinnerRaces) + " " +
              std::to_string(model.oneStarterRaces) + " " + std::to_string(model.incompleteRaces) + " " +
              std::to_string(model.iterations) + "\n";
    record += "likelihood " + exact(model.logLikelihood) + " " + exact(model.uniformLogLikelihood) + "\n";
    for (std::size_t c = 0; c < featureCount; ++c) {
        record += "feature " + std::to_string(c) + " " + exact(model.coefficients[c]) + " " +
                  exact(model.standardErrors[c]) + " " + (model.seen[c] ? "1" : "0") + "\n";
    }
    for (std::size_t r = 0; r < featureCount; ++r) {
        record += "covariance " + std::to_string(r);
        for (std::size_t c = 0; c < featureCount; ++c) record += " " + exact(model.covariance[r * featureCount + c]);
        record += "\n";
    }
    if (const std::optional<SecondStage>& stage = model.secondStage) {
        record += "stage " + std::to_string(stage->races) + " " + exact(stage->modelWeight) + " " +
                  exact(stage->publicWeight) + " " + exact(stage->modelError) + " " + exact(stage->publicError) + " " +
                  exact(stage->logLikelihood) + " " + exact(stage->uniformLogLikelihood) + "\n";
    } else {
        record += "stage none\n";
    }
    // A record cut short by a failed write could still read as numbers.
    return record + "end\n";
}

std::optional<OddsModel> modelOfRecord(std::string_view record, std::string_view stamp) {
    std::istringstream in{std::string(record)};
    std::string line;
    if (!std::getline(in, line) || line != firstLine) return std::nullopt;
    if (!std::getline(in, line) || line != "stamp " + std::string(stamp)) return std::nullopt;
    OddsModel model;
    std::string word;
    if (!(in >> word) || word != "races") return std::nullopt;
    if (!(in >> model.races >> model.unratedWinnerRaces >> model.oneStarterRaces >> model.incompleteRaces >>
          model.iterations)) {
        return std::nullopt;
    }
    if (!(in >> word) || word != "likelihood") return std::nullopt;
    if (!(in >> model.logLikelihood >> model.uniformLogLikelihood)) return std::nullopt;
    for (std::size_t c = 0; c < featureCount; ++c) {
        std::size_t index = 0;
        int seen = 0;
        if (!(in >> word >> index) || word != "feature" || index != c) return std::nullopt;
        if (!(in >> model.coefficients[c] >> model.standardErrors[c] >> seen) || (seen != 0 && seen != 1)) {
            return std::nullopt;
        }
        model.seen[c] = seen == 1;
    }
    for (std::size_t r = 0; r < featureCount; ++r) {
        std::size_t index = 0;
        if (!(in >> word >> index) || word != "covariance" || index != r) return std::nullopt;
        for (std::size_t c = 0; c < featureCount; ++c) {
            if (!(in >> model.covariance[r * featureCount + c])) return std::nullopt;
        }
    }
    if (!(in >> word) || word != "stage") return std::nullopt;
    if (!(in >> word)) return std::nullopt;
    if (word != "none") {
        SecondStage stage;
        std::istringstream races(word);
        if (!(races >> stage.races) || !races.eof()) return std::nullopt;
        if (!(in >> stage.modelWeight >> stage.publicWeight >> stage.modelError >> stage.publicError >>
              stage.logLikelihood >> stage.uniformLogLikelihood)) {
            return std::nullopt;
        }
        const double values[] = {stage.modelWeight, stage.publicWeight,  stage.modelError,
                                 stage.publicError, stage.logLikelihood, stage.uniformLogLikelihood};
        for (const double v : values)
            if (!std::isfinite(v)) return std::nullopt;
        if (stage.races < 0 || stage.modelError < 0 || stage.publicError < 0) return std::nullopt;
        model.secondStage = stage;
    }
    if (!(in >> word) || word != "end") return std::nullopt;
    if (in >> word) return std::nullopt;  // more than a model
    // A record from outside the program may say anything: only a model
    // that could have been fitted.
    const bool counts = model.races >= 0 && model.unratedWinnerRaces >= 0 && model.oneStarterRaces >= 0 &&
                        model.incompleteRaces >= 0 && model.iterations >= 0;
    bool numbers = std::isfinite(model.logLikelihood) && std::isfinite(model.uniformLogLikelihood);
    for (std::size_t c = 0; c < featureCount; ++c) {
        numbers = numbers && std::isfinite(model.coefficients[c]) && std::isfinite(model.standardErrors[c]) &&
                  model.standardErrors[c] >= 0 && model.covariance[c * featureCount + c] >= 0;
    }
    for (const double v : model.covariance) numbers = numbers && std::isfinite(v);
    if (!counts || !numbers) return std::nullopt;
    return model;
}

std::optional<OddsModel> modelOfAnyRecord(std::string_view record) {
    const std::size_t first = record.find('\n');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view rest = record.substr(first + 1);
    constexpr std::string_view stampWord = "stamp ";
    if (rest.substr(0, stampWord.size()) != stampWord) return std::nullopt;
    return modelOfRecord(record, rest.substr(stampWord.size(), rest.find('\n') - stampWord.size()));
}

}  // namespace zeltran
