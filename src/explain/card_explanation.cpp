#include "explain/card_explanation.hpp"

#include "explain/horse_explanation.hpp"
#include "explain/ranking.hpp"

namespace zeltran {
namespace {

RankedHorse rankedOf(const ExplainedHorse& horse, int notes) {
    const HorseFigures& r = horse.row.figures;
    RankedHorse ranked{horse.row.name,      r.esi, r.fsi, r.pcr, r.abilityTime, r.ratingInBrackets,
                       r.abilityInBrackets, notes};
    ranked.rated = r.ratingsWorkedOut;
    return ranked;
}

std::string textOf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace

std::string explainTitle(const RaceCard& card) {
    Lines lines{"ZELTRAN Thoroughbred Handicapper: how the figures were reached"};
    addFitted(lines, "Track: " + card.track, 0);
    addFitted(lines, "Date:  " + card.dateText, 0);
    return textOf(lines);
}

std::string explainRace(const ExplainedRace& race) {
    Lines lines = explainRaceHeading(race.card, race.settings);
    std::vector<RankedHorse> ranked;
    int number = 0;
    for (const ExplainedHorse& horse : race.horses) {
        const Notes notes = horseNotes(race.card, horse.work);
        for (std::string& line : explainHorse(race.card, ++number, horse.row, horse.work, notes, horse.fileReasons))
            lines.push_back(std::move(line));
        ranked.push_back(rankedOf(horse, static_cast<int>(notes.size())));
    }
    lines.push_back("");
    lines.push_back(std::string(explainWidth, '='));
    if (race.failed) {
        lines.push_back("The run ended here: the figures of horse " + std::to_string(number + 1) +
                        " could not be worked");
        lines.push_back("out, and the horses of this race were lost:");
        lines.push_back("  \"You must have screwed up.  You'll have to start over...\"");
    } else
        for (std::string& line : rankingLines(race.card.raceNumber, ranked, race.chances))
            lines.push_back(std::move(line));
    return textOf(lines);
}

}  // namespace zeltran
