#pragma once
// The races of a card journal, replayed as --report replays them, as the
// figures' plain values: the card that --odds and --card look at.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "stats/stats_race.hpp"

namespace zeltran {

class SettingsFile;

struct JournalCard {
    std::vector<StatsRace> races;  // whose results table was shown
    // Why the rest of the journal was refused ("line 12: ..."): not a
    // failure of the whole, as the races before it stand.
    std::optional<std::string> refusal;
    // Where a journal that fits ends inside its run, as --report says it:
    // the race it was in, if any, is not on the card.
    std::optional<std::string> unfinished;
};

JournalCard journalCard(std::string_view journalText, SettingsFile& settingsFile);

}  // namespace zeltran
