#pragma once
// A card of three races in the past-performance layout, each rule of the
// reading met at least once: AQU on 03/15/2024, race 3 (1 1/16 miles,
// $50,000) written first, then race 1 (6 furlongs, $30,000), then race 2
// (7 1/2 furlongs: off the menu). The answers each horse gets are worked
// out beside it, in tests/pastperf/pp_answers_test.cpp.
#include <vector>

#include "support/pp_lines.hpp"

namespace zeltran::testing {

inline std::vector<PpLine> fixtureCardLines() {
    std::vector<PpLine> lines;

    // Race 3, a route. Its recent race is 1 1/2 miles (code 14), so the
    // Ability Time comes from the 1 1/8 miles before it; a layoff of 22
    // days, and a 5-furlong work 4 days ago.
    lines.emplace_back("AQU", "20240315", 3, "1870", "50000", "ROUTE RUNNER");
    lines.back()
        .morningLine("3.50")
        .workout(0, {"20240311", "61.20", "1100"})
        .past(0, {"20240222",
                  "30",
                  "2640",
                  "11",
                  "Rallied",
                  "60000",
                  {"4", "3", "2", "1"},
                  {"3", "2.25", "1", ".5"},
                  "25",
                  "",
                  "48.02",
                  "72.39",
                  "149.87"})
        .past(1, {"20240131",
                  "21",
                  "1980",
                  "8",
                  "",
                  "50000",
                  {"5", "4", "3", "2"},
                  {"6", "4.50", "2", "1.25"},
                  "30",
                  "",
                  "47.80",
                  "72.00",
                  "110.01"});
    // A route with no 4-furlong time: its first call.
    lines.emplace_back("AQU", "20240315", 3, "1870", "50000", "NO FRACTION");
    lines.back().past(0, {"20240301",
                          "14",
                          "1870",
                          "9",
                          "",
                          "50000",
                          {"2", "2", "2", "2"},
                          {"1", "1", "1", "1"},
                          "20",
                          "",
                          "",
                          "72.00",
                          "104.00"});
    // Every race it has ran on a track too odd for the Ability Time.
    lines.emplace_back("AQU", "20240315", 3, "1870", "50000", "NOWHERE TO RUN");
    lines.back()
        .past(0, {"20240301",
                  "14",
                  "1870",
                  "9",
                  "",
                  "50000",
                  {"2", "2", "2", "2"},
                  {"1", "1", "1", "1"},
                  "50",
                  "",
                  "47.00",
                  "72.00",
                  "104.00"})
        .past(1, {"20240215",
                  "14",
                  "1870",
                  "9",
                  "",
                  "50000",
                  {"2", "2", "2", "2"},
                  {"1", "1", "1", "1"},
                  "7",
                  "",
                  "47.00",
                  "72.00",
                  "104.00"});

    // Race 1, a sprint.
    lines.emplace_back("AQU", "20240315", 1, "1320", "30000", "FIRST TIMER");
    lines.back().morningLine("8.00").workout(0, {"20240310", "-47.80", "880"});
    // Purses in each class band, a past race not used (pulled up), one
    // more than the totals take, and a trip comment "Evenly late".
    lines.emplace_back("AQU", "20240315", 1, "1320", "30000", "EVEN STEVEN");
    lines.back()
        .morningLine("5.00")
        .past(0, {"20240301",
                  "20",
                  "1320",
                  "8",
                  "Evenly late",
                  "30000",
                  {"5", "5", "4", "4"},
                  {"4.5", "5", "4", "3.25"},
                  "18",
                  "22.11",
                  "45.30",
                  "",
                  "70.96"})
        .past(1,
              {"20240210", "21", "1210", "10", "", "40000", {"4", "3", "2", "2"}, {"", "", "", ""}, "", "", "", "", ""})
        .past(2,
              {"20240120", "19", "1320", "7", "", "25000", {"6", "6", "7", "7"}, {"", "", "", ""}, "", "", "", "", ""})
        .past(3,
              {"20240101", "22", "1320", "9", "", "30000", {"2", "2", "", "Q"}, {"", "", "", ""}, "", "", "", "", ""})
        .past(4,
              {"20231210", "25", "1320", "12", "", "36000", {"1", "1", "1", "1"}, {"", "", "", ""}, "", "", "", "", ""})
        .past(5, {"20231115", "45", "1320", "6", "", "", {"4", "4", "3", "3"}, {"", "", "", ""}, "", "", "", "", ""})
        .past(6,
              {"20231001", "", "1320", "11", "", "25001", {"8", "8", "9", "9"}, {"", "", "", ""}, "", "", "", "", ""});
    // A variant of 45 in its recent race sends the Ability Time to the
    // route before it; 25 days off, a 4-furlong work 15 days ago followed
    // by a 3-furlong one.
    lines.emplace_back("AQU", "20240315", 1, "1320", "30000", "BAD VARIANT");
    lines.back()
        .workout(0, {"20240310", "36.20", "660"})
        .workout(1, {"20240229", "48.40", "880"})
        .past(0, {"20240219",
                  "35",
                  "1320",
                  "9",
                  "Bumped start",
                  "45000",
                  {"1", "1", "2", "3"},
                  {"2", "1.5", ".5", "1.75"},
                  "45",
                  "21.90",
                  "44.85",
                  "",
                  "71.40"})
        .past(1, {"20240115",
                  "40",
                  "1870",
                  "10",
                  "",
                  "30000",
                  {"3", "2", "2", "1"},
                  {"2.5", "1", ".75", "2"},
                  "22",
                  "",
                  "47.10",
                  "71.55",
                  "104.20"});
    // 40 days off with a bullet 4-furlong work 6 days ago; its recent race
    // of 7 1/2 furlongs (1650 yards) is as near 7 furlongs as a mile, and
    // is typed as 7 furlongs, the shorter.
    lines.emplace_back("AQU", "20240315", 1, "1320", "30000", "LONG LAYOFF");
    lines.back()
        .workout(0, {"20240309", "-47.60", "880"})
        .workout(1, {"20240301", "35.00", "660"})
        .past(0, {"20240204",
                  "14",
                  "-1650",
                  "7",
                  "Wide",
                  "20000",
                  {"6", "5", "3", "2"},
                  {"7", "6", "2", "1"},
                  "20",
                  "23.00",
                  "46.10",
                  "",
                  "89.50"});

    // Race 2 is 7 1/2 furlongs, a length the menu does not have.
    lines.emplace_back("AQU", "20240315", 2, "1650", "20000", "OFF MENU");
    lines.back().past(0, {"20240301",
                          "14",
                          "1320",
                          "9",
                          "",
                          "20000",
                          {"2", "2", "2", "2"},
                          {"1", "1", "1", "1"},
                          "20",
                          "22.00",
                          "45.00",
                          "",
                          "71.00"});
    return lines;
}

}  // namespace zeltran::testing
