#pragma once
// One race with one horse up to its results table, every answer as short as
// the dialogue allows, each after the prompt that asks for it.
#include <string>
#include <vector>

namespace zeltran::test {

struct Step {
    std::string prompt;  // shown when the answer is wanted
    std::string answer;  // typed, then Enter
};

inline const std::vector<Step> oneHorseUpToItsResults = {
    {"Track where race is being run? ", "SAR"},
    {"Date of race being handicapped (mm/dd/yy)? ", "08/15/94"},
    {"Race number being handicapped? ", "3"},
    {"Length of the race being Handicapped? ", "4"},
    {"Name of Horse? ", "Sea Biscuit"},
    {"How many races from his past performances are you using? ", "0"},
    {"Date of SEA BISCUIT's last race (mm/dd/yy)? ", "08/01/94"},
    {"Length of SEA BISCUIT's most recent race? ", "4"},
    {"Time at first call  (minsec.fifths)? ", "22.2"},
    {"Time at second call (minsec.fifths)? ", "45.4"},
    {"Time at end of race (minsec.fifths)? ", "110.3"},
    {"Position at first call        ? ", "2"},
    {"Lengths behind at first call  ? ", "1"},
    {"Position at second call       ? ", "2"},
    {"Lengths behind at second call ? ", "1"},
    {"Position at stretch call      ? ", "1"},
    {"Lengths behind at stretch call? ", "0"},
    {"Position at finish            ? ", "1"},
    {"Lengths behind at finish      ? ", "0"},
    {"What was the Track Variant for the race in question? ", "15"},
    {"Is all of this information correct (y/n)? ", "y"},
    {"Ability Time (y/n)? ", "n"},
    {"Do you want to rate another horse in this race (y/n)? ", "n"},
};

}  // namespace zeltran::test
