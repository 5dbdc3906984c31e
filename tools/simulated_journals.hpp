#pragma once
// The simulated races as a handicapper would bring them in: one card journal
// per card, typed through the real dialogue and recorded by it, for
// --import, and their results as CSV, for --import-results.
#include <string>
#include <vector>

#include "race_simulator.hpp"

namespace zeltran::sim {

// The races by card: those of one track and date, in order.
std::vector<std::vector<SimulatedRace>> cardsOf(const std::vector<SimulatedRace>& races);

// The journal a run started in `folder` that typed this card keeps, header
// and all: the current format, which records the settings the run read (no
// ZELTRAN.CFG, the standard ones), so that its figures are the same in
// whatever folder it is imported. Empty when the answers fell out of step
// with the dialogue.
std::string cardJournal(const std::vector<SimulatedRace>& card, const std::string& folder);

// The results of these races as --import-results takes them: the header,
// then one line a rated horse, its finish or S, and its win payoff.
std::string resultsCsv(const std::vector<SimulatedRace>& races);

}  // namespace zeltran::sim
