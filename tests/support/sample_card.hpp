#pragma once
// Whole horses and races as they are typed, answer by answer: the sprint
// worked example and a route kept for its Ability Time.
#include <string>
#include <vector>

namespace zeltran::test {

using Answers = std::vector<std::string>;

inline void add(Answers& to, const Answers& more) { to.insert(to.end(), more.begin(), more.end()); }

// clang-format off
// 14 days off, another past race for the Ability Time.
inline Answers horseFromOtherRace(const std::string& name) {
    return {name, "5", "45", "20", "18", "3", "1", "y",                                      // PCR
            "06/01/94",                                                                      // layoff
            "3", "46", "58.2", "105", "2", "1", "2", "1", "3", "2", "3", "2", "22", "y",      // recent race
            "y", "3", "46.1", "2", "1.25", "104.3", "1", "3", "22", "y"};                    // ability race
}

// A route's most recent race for the sprint, 5 days off, kept for the Ability Time.
inline Answers horseFromRecentRace(const std::string& name) {
    return {name, "6", "60", "18", "15", "0", "0", "y",
            "06/10/94",
            "11", "46.4", "111.3", "150", "3", "2", "2", "1", "1", "1", "1", "2", "18", "y",
            "n"};
}
// clang-format on

inline const char* horseName(int i) {
    static const char* const names[] = {"Lantern",    "Router",     "Blue Comet", "Iron Duke", "Sea Hawk",
                                        "Gold Leaf",  "Night Owl",  "Red Fox",    "Tin Cup",   "Last Call",
                                        "Dust Devil", "Paper Moon", "Low Tide",   "High Noon", "Silver Bell"};
    return names[i % 15];
}

// The horses of one race after its number and length, up to the results:
// the two kinds of horse in turn.
inline Answers raceHorses(int horses) {
    Answers a;
    for (int i = 0; i < horses; ++i) {
        add(a, i % 2 == 0 ? horseFromOtherRace(horseName(i)) : horseFromRecentRace(horseName(i)));
        // After the 15th horse the program asks no more.
        if (i + 1 < 15) a.push_back(i + 1 < horses ? "y" : "n");
    }
    return a;
}

}  // namespace zeltran::test
