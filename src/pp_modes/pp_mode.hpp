#pragma once
// --pp: a past-performance file read, its card typed through the dialogue,
// and what the mode says of it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/devices.hpp"
#include "numbers/outcome.hpp"
#include "pastperf/pp_answers.hpp"

namespace zeltran {

struct PastPerformancesCard {
    std::string journal;
    // A line for each race, and one for each horse left out.
    std::vector<std::string> lines;
};

// The card's journal and lines, or why the file could not be used (line 0:
// the file as a whole).
using PastPerformancesRun = Outcome<PastPerformancesCard, pastperf::PpFault>;

// The file's bytes (at most pastperf::largestFile + 1 of them), its PCR
// totals over `pcrRaces` races; the settings file and folder as typeCard
// takes them.
PastPerformancesRun typePastPerformances(std::string_view bytes, int pcrRaces, SettingsFile& settingsFile,
                                         const std::function<bool()>& settingsMissing, const std::string& folder);

// "race 3: 6 horses rated, 3 left out", "race 3: MI AMADA left out: no past
// race", "race 2: left out: 1650 yards is no length of the menu".
std::vector<std::string> raceLines(const pastperf::CardAnswers& card);

}  // namespace zeltran
