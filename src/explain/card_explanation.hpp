#pragma once
// The explanation of a whole card: per race its heading, each horse's
// trace and notes, and the ranking; plain text that fits 80 columns.
#include <string>
#include <vector>

#include "race/horse_work.hpp"
#include "race/settings.hpp"

namespace zeltran {

// How a past-performance file decided one of a horse's answers: the words
// of its rule, by the journal key of the answer.
struct FileReason {
    std::string key;
    std::string words;
    bool operator==(const FileReason&) const = default;
};

// One rated horse as the run left it.
struct ExplainedHorse {
    HorseRow row;
    HorseWork work;  // its answers and the trace of its steps
    // A card typed from a past-performance file: what decided its answers.
    std::vector<FileReason> fileReasons;
};

struct ExplainedRace {
    RaceCard card;
    Settings settings;  // in force for the race
    std::vector<ExplainedHorse> horses;
    // The general failure ended the run while this horse was rated.
    bool failed = false;
    // Each horse's chance by the odds model of the card library, in the
    // order of `horses`; empty without a model.
    std::vector<double> chances;
};

// Every line ends with a line feed. The title names the card's track and
// date; each race follows it as it is rated.
std::string explainTitle(const RaceCard& card);
std::string explainRace(const ExplainedRace& race);

}  // namespace zeltran
