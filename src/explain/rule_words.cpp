#include "explain/rule_words.hpp"

#include "explain/explain_text.hpp"
#include "explain/explain_words.hpp"

namespace zeltran {

std::string layoffBandWords(LayoffBand band, std::span<const LayoffBandRule> bands) {
    int firstDay = shortestLayoff;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].band == band)
            return i + 1 == bands.size() ? text(firstDay) + " days or more"
                                         : text(firstDay) + " to " + text(bands[i].lastDay) + " days";
        firstDay = bands[i].lastDay + 1;
    }
    return "";
}

std::string callWords(CallPoint point) {
    switch (point) {
        case CallPoint::first: return "first call";
        case CallPoint::second: return "second call";
        case CallPoint::stretch: return "stretch call";
        case CallPoint::finish: break;
    }
    return "finish";
}

std::string igPairWords(const IgPairRule& rule) { return callWords(rule.from) + " to " + callWords(rule.to); }

std::string igPassWords(const IgPairRule& rule, const ShapeCommentsTrace& trace,
                        const std::array<std::int16_t, 4>& positions) {
    const auto at = [&positions](CallPoint point) { return text(positions[static_cast<std::size_t>(point)]); };
    const std::string gap = text(rule.gap);
    if (!trace.igByStanding)
        return igPairWords(rule) + ": positions " + at(rule.from) + " - " + gap + " >= " + at(rule.to);
    return igPairWords(rule) + ": standings " + number(trace.standing(rule.from)) + " - " + gap +
           " >= " + number(trace.standing(rule.to)) + " and positions " + at(rule.from) + " > " + at(rule.to);
}

std::string gainBandWords(GainBand band, std::span<const GainBandRule> bands) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        if (bands[i].band != band) continue;
        if (i + 1 == bands.size()) return number(bands[i].from) + " or more";
        const std::string upTo = number(bands[i + 1].from);
        return i == 0 ? "below " + upTo : number(bands[i].from) + " up to " + upTo;
    }
    return "";
}

}  // namespace zeltran
