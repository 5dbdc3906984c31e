#pragma once
// The words of each rule, from its table entry: an edit of a table changes
// the figure and its explanation together.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "ability/ability_rules.hpp"
#include "rating/layoff.hpp"
#include "rating/race_shape_rules.hpp"

namespace zeltran {

// "8 to 21 days", "29 days or more".
std::string layoffBandWords(LayoffBand band, std::span<const LayoffBandRule> bands = layoffBands);

// "first call", "stretch call", "finish".
std::string callWords(CallPoint point);
// "first call to stretch call".
std::string igPairWords(const IgPairRule& rule);
// How the pair passed: "first call to stretch call: positions 9 - 5 >= 4",
// or by standings and positions. `positions` by CallPoint.
std::string igPassWords(const IgPairRule& rule, const ShapeCommentsTrace& trace,
                        const std::array<std::int16_t, 4>& positions);

// "below 1", "5 up to 6.5", "7.5 or more"; not for ground lost.
std::string gainBandWords(GainBand band, std::span<const GainBandRule> bands = gainBands);

}  // namespace zeltran
