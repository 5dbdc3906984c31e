#include "explain/card_recorder.hpp"

#include <utility>

#include "race/horse_context.hpp"

namespace zeltran {

void CardRecorder::horseStarted(const HorseContext& horse) {
    if (!race_) race_ = ExplainedRace{horse.card, horse.settings, {}, false, {}};
}

void CardRecorder::horseRated(const HorseContext& horse) {
    horses_.push_back({HorseRow{horse.row.name, horse.work.figures, horse.row.morningLine}, horse.work, {}});
}

ExplainedRace CardRecorder::raceRated(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount) {
    ExplainedRace race = race_.value_or(ExplainedRace{card, {}, {}, false, {}});
    race.card = card;
    const std::size_t count = static_cast<std::size_t>(ratedCount);
    const std::size_t first = horses_.size() > count ? horses_.size() - count : 0;
    for (std::size_t i = first; i < horses_.size(); ++i) {
        ExplainedHorse horse = std::move(horses_[i]);
        horse.row = table.row(static_cast<int>(i - first) + 1);  // as stored
        race.horses.push_back(std::move(horse));
    }
    horses_.clear();
    race_.reset();
    return race;
}

std::optional<ExplainedRace> CardRecorder::unfinished() const {
    if (!race_) return std::nullopt;
    ExplainedRace race = *race_;
    race.horses = horses_;
    race.failed = true;
    return race;
}

}  // namespace zeltran
