#include "explain/card_explanation.hpp"

#include "explain/horse_explanation.hpp"
#include "explain/ranking.hpp"

namespace zeltran {
namespace {

RankedHorse rankedOf(const ExplainedHorse& horse, int notes) {
    const HorseResults& r = horse.row.results;
    return {horse.row.name, r.esi, r.fsi, r.pcr, r.abilityTime, r.ratingInBrackets, r.abilityInBrackets, notes};
}

}  // namespace

std::string explainCard(const Settings& settings, const std::vector<ExplainedRace>& races) {
    Lines lines{"ZELTRAN Thoroughbred Handicapper: how the figures were reached"};
    if (!races.empty()) {
        lines.push_back("Track: " + races.front().card.track);
        lines.push_back("Date:  " + races.front().card.dateText);
    }
    for (const ExplainedRace& race : races) {
        for (std::string& line : explainRaceHeading(race.card, settings)) lines.push_back(std::move(line));
        std::vector<RankedHorse> ranked;
        int number = 0;
        for (const ExplainedHorse& horse : race.horses) {
            const Notes notes = horseNotes(race.card, horse.work);
            for (std::string& line : explainHorse(race.card, ++number, horse.row, horse.work, notes))
                lines.push_back(std::move(line));
            ranked.push_back(rankedOf(horse, static_cast<int>(notes.size())));
        }
        lines.push_back("");
        lines.push_back(std::string(explainWidth, '='));
        if (race.failed) {
            addWrapped(lines,
                       "The run ended here: the figures of horse " + std::to_string(number + 1) +
                           " could not be worked out (\"You must have screwed up.  You'll have to start over...\"), "
                           "and the horses of this race were lost.",
                       0);
            continue;
        }
        for (std::string& line : rankingLines(race.card.raceNumber, ranked)) lines.push_back(std::move(line));
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace zeltran
