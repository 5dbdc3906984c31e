#pragma once
// The cards whose explanations are worked out by hand, answer by answer
// after the title screen's key.
#include <string>
#include <vector>

namespace zeltran::test {

// The three horses of the README's race, as its steps type them.
// The answers grouped as the questions come; kept out of the formatter.
// clang-format off
inline const std::vector<std::string> workedExample = {
    "belmont", "06/15/94", "3", "4",
    "river lantern", "5", "45", "20", "18", "3", "1", "y", "06/01/94",
    "3", "22.2", "45.4", "104.3", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",
    "y", "3", "46.1", "2", "1.25", "104.3", "1", "0", "22", "y", "y",
    "midnight rally", "8", "70", "40", "30", "4", "2", "y", "06/09/94",
    "4", "22.4", "45.3", "110.4", "9", "12", "8", "10", "4", "4", "1", "1", "18", "y",
    "n", "n", "y",
    "sleepy hollow", "3", "30", "15", "12", "0", "1", "y", "05/06/94", "y",
    "2", "22.2", "45.4", "58.4", "3", "1", "3", "1.5", "2", "1", "2", "2", "14", "y",
    "n", "n", "n", "n", "n",
};
// clang-format on

// Two races of one card: a sprint, then a route whose horses take their
// Ability Times from sprints and routes, on both paths; brackets, ties and
// four notes among them.
// clang-format off
inline const std::vector<std::string> twoRaces = {
    "belmont park", "06/15/94", "3", "4",
    "Lantern", "6", "52", "15", "14", "1", "4", "y", "06/01/94",
    "4", "22.2", "45.4", "110.3", "6", "7", "5", "5", "4", "4", "2", "1.5", "15", "y", "n",
    "y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y", "y",
    "Router", "2", "06/10/94",
    "11", "46.4", "111.3", "150", "3", "2", "4", "6", "5", "7", "4", "6.5", "18", "y", "n", "y",
    "n", "y",
    "Old Timer", "4", "30", "14", "13", "2", "1", "y", "05/06/94", "n",
    "4", "22.4", "46", "111.1", "3", "2", "3", "2.5", "2", "1", "2", "0.5", "5", "y",
    "n", "y", "2", "45.3", "3", "2.5", "58.4", "2", "1", "12", "y", "n",
    "n", "n", "y",
    "8", "10",
    "Miler", "5", "45", "20", "18", "3", "1", "y", "05/24/94", "y",
    "10", "46", "111.2", "143.4", "2", "1", "3", "2.5", "2", "1", "2", "0.75", "15", "y", "n", "y",
    "Sprinter", "1", "05/18/94", "n", "y",
    "6", "22.3", "45.3", "123.2", "7", "9", "6", "6", "3", "3.5", "1", "2", "16", "y", "y",
    "y", "6", "46.3", "2", "4.5", "124.1", "3", "2", "19", "y", "y",
    "Fader", "3", "27", "9", "12", "0", "2", "y", "05/20/94", "n", "n",
    "4", "22.1", "45", "110.4", "1", "1", "1", "0.5", "2", "1", "5", "4.5", "24", "y", "n", "n", "y",
    "Long Shot", "0", "05/17/94", "y",
    "9", "47", "112", "143", "4", "3", "4", "3", "3", "2", "3", "2", "20", "y",
    "y", "11", "111.4", "2", "3", "150.2", "1", "2", "28", "y", "n",
    "n", "n", "n",
};
// clang-format on

}  // namespace zeltran::test
