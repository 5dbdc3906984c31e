#pragma once
// The explanation of a whole card: per race its heading, each horse's
// working and notes, and the ranking; plain text that fits 80 columns.
#include <string>
#include <vector>

#include "race/records.hpp"

namespace zeltran {

struct Settings;

// One rated horse as the run left it.
struct ExplainedHorse {
    HorseRow row;
    HorseWork work;  // its answers and the working of its steps
};

struct ExplainedRace {
    RaceCard card;
    std::vector<ExplainedHorse> horses;
    // The general failure ended the run while this horse was rated.
    bool failed = false;
};

// Every line ends with a line feed.
std::string explainCard(const Settings& settings, const std::vector<ExplainedRace>& races);

}  // namespace zeltran
