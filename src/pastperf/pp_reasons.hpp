#pragma once
// The words of the rule that decided each answer of a horse, from the
// fields it read: what the journal keeps as a note before the answer
// (fileReasonNote), and --explain shows beside the figure ("higher class:
// race 2 back, purse $40,000 against today's $30,000").
#include <vector>

#include "pastperf/pp_answers.hpp"

namespace zeltran::pastperf {

// Each reason by the key of the answer it decided, in the answers' order.
std::vector<Answer> reasonsOf(const Entry& entry, const PpDate& today, bool sprintToday, int pcrRaces,
                              const HorseRules& rules);

}  // namespace zeltran::pastperf
