#include "pp_modes/pp_mode.hpp"

#include "console/printable.hpp"
#include "pp_modes/pp_card_run.hpp"

namespace zeltran {
namespace {

std::string horses(std::size_t count) { return std::to_string(count) + (count == 1 ? " horse" : " horses"); }

}  // namespace

std::vector<std::string> raceLines(const pastperf::CardAnswers& card) {
    std::vector<std::string> lines;
    for (const pastperf::RaceAnswers& race : card.races) {
        const std::string number = "race " + std::to_string(race.raceNumber) + ": ";
        if (race.distanceCode == 0) {
            lines.push_back(number + "left out: " +
                            (race.yards ? std::to_string(*race.yards) + " yards is no length of the menu"
                                        : std::string("it has no length")));
            continue;
        }
        lines.push_back(number + horses(race.horses.size()) + " rated, " + std::to_string(race.leftOut.size()) +
                        " left out");
        for (const pastperf::LeftOutHorse& horse : race.leftOut)
            lines.push_back(number + printable(horse.name) + " left out: " + pastperf::reasonText(horse));
    }
    return lines;
}

PastPerformancesRun typePastPerformances(std::string_view bytes, int pcrRaces, SettingsFile& settingsFile,
                                         const std::function<bool()>& settingsMissing, const std::string& folder) {
    const pastperf::PpRead read = pastperf::readPastPerformances(bytes);
    if (!read) return failed(*read.problem());
    const pastperf::CardAnswers card = pastperf::cardAnswers(*read, pcrRaces);
    Outcome<std::string> typed = typeCard(card, settingsFile, settingsMissing, folder);
    if (!typed) return failed(pastperf::PpFault{0, *typed.problem()});
    return PastPerformancesCard{std::move(*typed), raceLines(card)};
}

}  // namespace zeltran
