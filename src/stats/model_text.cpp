#include "stats/model_text.hpp"

#include "csv/csv_text.hpp"
#include "stats/stats_numbers.hpp"

namespace zeltran {
namespace {

// Never two cells run together: a cell as wide as its column gets a blank.
std::string right(const std::string& text, std::size_t width) {
    return text.size() >= width ? " " + text : std::string(width - text.size(), ' ') + text;
}

std::string left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string races(int count) { return counted(count, "race"); }

void addLines(std::vector<std::string>& lines, std::string_view sentence) {
    for (std::string& line : pageLines(sentence)) lines.push_back(std::move(line));
}

// What the fit left out and why. The races with incomplete results are
// said by the figures above it.
std::string leftOutText(const OddsModel& model) {
    return "Left out: " + races(model.unratedWinnerRaces) + " whose winner was not rated, " +
           countText(model.oneStarterRaces) + " with one rated starter.";
}

// -5,423.1
std::string likelihoodText(double value) {
    const std::string fixed = fixedText(value, 1);
    const std::size_t point = fixed.find('.');
    const bool negative = fixed.front() == '-';
    const std::string whole = fixed.substr(negative ? 1 : 0, point - (negative ? 1 : 0));
    return (negative ? "-" : "") + countText(std::stoll(whole)) + fixed.substr(point);
}

// The locale may have no superscript two.
std::string rSquared(bool unicode) { return unicode ? "McFadden's R\u00B2" : "McFadden's R^2"; }

void addCheck(std::vector<std::string>& lines, const ModelCheck& check, bool unicode) {
    lines.push_back("");
    addLines(lines, "Tried on the newest fifth (" + races(check.triedRaces) + "), fitted on the older four fifths (" +
                        countText(check.fittedRaces) +
                        "); beside it the top PCR alone, given the win share it had in those.");
    lines.push_back(left("", 24) + right("Model", 12) + right("Top PCR", 12));
    const auto row = [&](const std::string& label, const std::string& a, const std::string& b) {
        lines.push_back(left(label, 24) + right(a, 12) + right(b, 12));
    };
    row("Log-likelihood", likelihoodText(check.model.logLikelihood), likelihoodText(check.topPcr.logLikelihood));
    row("Random pick", likelihoodText(check.model.uniformLogLikelihood),
        likelihoodText(check.topPcr.uniformLogLikelihood));
    row(rSquared(unicode), fixedText(check.model.mcFaddenR2(), 3), fixedText(check.topPcr.mcFaddenR2(), 3));
    row("Its top pick won %", fixedText(check.model.topPickWinPct, 1), fixedText(check.topPcr.topPickWinPct, 1));
    lines.push_back("");
    lines.push_back("Calibration: the tried horses in tenths by predicted chance, each tenth's");
    lines.push_back("mean chance against its share of the wins (%).");
    lines.push_back(left("", 6) + right("Model", 25) + right("Top PCR", 26));
    lines.push_back(left("Tenth", 6) + right("Horses", 8) + right("Predicted", 10) + right("Won", 7) +
                    right("Horses", 10) + right("Predicted", 10) + right("Won", 7));
    for (std::size_t d = 0; d < check.model.deciles.size(); ++d) {
        const CalibrationRow& m = check.model.deciles[d];
        const CalibrationRow& p = check.topPcr.deciles[d];
        lines.push_back(right(std::to_string(d + 1), 5) + " " + right(countText(m.horses), 8) +
                        right(fixedText(m.predictedPct, 1), 10) + right(fixedText(m.observedPct, 1), 7) +
                        right(countText(p.horses), 10) + right(fixedText(p.predictedPct, 1), 10) +
                        right(fixedText(p.observedPct, 1), 7));
    }
}

}  // namespace

std::vector<std::string> tooFewForModel(const OddsModel& model) {
    if (model.races >= racesForOddsLine) return {};
    const int more = racesForOddsLine - model.races;
    // Two lines that fit 80 columns at any count below the hundred.
    std::vector<std::string> lines = {"No odds line yet: the model needs " + std::to_string(racesForOddsLine) +
                                          " races with results, each with a rated",
                                      "winner and two or more rated starters. The library has " +
                                          countText(model.races) + "; " + countText(more) +
                                          (more == 1 ? " more is needed." : " more are needed.")};
    // What kept the library's other races with results out, when any did.
    std::string leftOut;
    const auto add = [&](int count, const char* why) {
        if (count > 0) leftOut += (leftOut.empty() ? "Left out: " : ", ") + races(count) + why;
    };
    add(model.oneStarterRaces, " with one rated starter");
    add(model.unratedWinnerRaces, " whose winner was not rated");
    add(model.incompleteRaces, " with incomplete results");
    if (!leftOut.empty()) addLines(lines, leftOut + ".");
    return lines;
}

std::vector<std::string> modelText(const OddsModel& model, const std::optional<ModelCheck>& check, bool unicode) {
    if (std::vector<std::string> few = tooFewForModel(model); !few.empty()) return few;
    std::vector<std::string> lines;
    addLines(lines, "The odds model: a conditional logit fitted on " + races(model.races) + " with results.");
    addLines(lines, leftOutText(model));
    lines.push_back("The five figures are standardised within each race; the marks and brackets");
    lines.push_back("are 0 or 1. A positive coefficient raises a horse's chance.");
    lines.push_back("");
    lines.push_back(left("Feature", 20) + right("Coefficient", 12) + right("Std. error", 12));
    for (std::size_t c = 0; c < featureCount; ++c) {
        if (!model.seen[c]) {
            lines.push_back(left(std::string(featureNames[c]), 20) + "  not seen in these races");
            continue;
        }
        lines.push_back(left(std::string(featureNames[c]), 20) + right(fixedText(model.coefficients[c], 3), 12) +
                        right(fixedText(model.standardErrors[c], 3), 12));
    }
    lines.push_back("");
    lines.push_back("Log-likelihood " + likelihoodText(model.logLikelihood) + " against " +
                    likelihoodText(model.uniformLogLikelihood) + " for a random pick;");
    lines.push_back(rSquared(unicode) + " " + fixedText(model.mcFaddenR2(), 3) + ".");
    if (check) addCheck(lines, *check, unicode);
    return lines;
}

std::vector<std::string> secondStageText(const std::optional<SecondStage>& stage,
                                         const std::optional<SecondStageCheck>& check, int withOdds, bool unicode) {
    std::vector<std::string> lines;
    if (!stage) {
        addLines(lines, "The public in the model needs final odds for every rated starter of " +
                            races(racesForSecondStage) + "; the library has " + countText(withOdds) + ".");
        return lines;
    }
    addLines(lines, "The public in the model: a second logit on " + races(stage->races) +
                        " with final odds, on the log of the model's chance (each race's from a fit without its "
                        "fifth of the library by date) and the log of the public's chance from the final odds. The "
                        "combined chance, model^weight x public^weight over the race, is what the overlays use where "
                        "the public's odds are known.");
    lines.push_back(left("Term", 20) + right("Weight", 12) + right("Std. error", 12));
    lines.push_back(left("Model", 20) + right(fixedText(stage->modelWeight, 3), 12) +
                    right(fixedText(stage->modelError, 3), 12));
    lines.push_back(left("Public", 20) + right(fixedText(stage->publicWeight, 3), 12) +
                    right(fixedText(stage->publicError, 3), 12));
    if (!check) return lines;
    lines.push_back("");
    addLines(lines, "Tried on the newest fifth with final odds (" + races(check->triedRaces) +
                        "), fitted on the older four fifths (" + countText(check->fittedRaces) + ").");
    lines.push_back(left("", 24) + right("Public", 12) + right("Model", 12) + right("Combined", 12));
    const auto row = [&](const std::string& label, const auto& cell) {
        lines.push_back(left(label, 24) + right(cell(check->crowd), 12) + right(cell(check->model), 12) +
                        right(cell(check->combined), 12));
    };
    row("Log-likelihood", [](const HeldOut& h) { return likelihoodText(h.logLikelihood); });
    row("Random pick", [](const HeldOut& h) { return likelihoodText(h.uniformLogLikelihood); });
    row(rSquared(unicode), [](const HeldOut& h) { return fixedText(h.mcFaddenR2(), 3); });
    row("Its top pick won %", [](const HeldOut& h) { return fixedText(h.topPickWinPct, 1); });
    return lines;
}

std::string modelCsv(const OddsModel& model, const std::optional<SecondStage>& stage) {
    std::string csv = csvRow({"term", "coefficient", "std_error"});
    if (model.races < racesForOddsLine) return csv;
    for (std::size_t c = 0; c < featureCount; ++c) {
        const bool seen = model.seen[c];
        csv += csvRow({csvField(spreadsheetText(featureNames[c])), seen ? fixedText(model.coefficients[c], 6) : "",
                       seen ? fixedText(model.standardErrors[c], 6) : ""});
    }
    if (stage) {
        csv += csvRow({"model", fixedText(stage->modelWeight, 6), fixedText(stage->modelError, 6)});
        csv += csvRow({"public", fixedText(stage->publicWeight, 6), fixedText(stage->publicError, 6)});
    }
    return csv;
}

}  // namespace zeltran
