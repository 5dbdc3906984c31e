#pragma once
// A card's past performances as the answers the handicapping dialogue
// asks for, per race and horse, and the horses and races left out with
// their reasons. The dialogue's own logic decides which questions come: the
// answers are given by the question's journal key, so that a question the
// dialogue does not ask (a workout question of another layoff band, race
// shape question E, D or F, the totals after too few races) simply takes
// none.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/journal_keys.hpp"
#include "pastperf/pp_file.hpp"
#include "pastperf/pp_rules.hpp"

namespace zeltran::pastperf {

struct Answer {
    JournalKey key;
    std::string text;  // as typed
};

// Why the Ability Time cannot come from a race.
enum class AbilityRefusal { none, tooShort, tooLong, tooLongForSprint, variant };

// What decided the answers, for the explanation.
struct PcrRaceUsed {
    int race = 0;  // 0 the most recent
    int entrants = 0;
    int secondCall = 0;
    int finish = 0;
    std::optional<std::int64_t> purse;
    ClassBand band = ClassBand::unknown;
};
struct HorseRules {
    std::optional<std::int64_t> todayPurse;
    std::vector<PcrRaceUsed> pcrRaces;
    int layoffDays = 0;
    WorkoutFinding tenDays;
    WorkoutFinding followedByThree;
    WorkoutFinding strong;
    int recentYards = 0;
    std::int16_t recentCode = 0;
    bool evenly = false;
    bool dropping = false;
    std::optional<std::int64_t> recentPurse;
    std::optional<int> daysSincePrevious;
    AbilityRefusal recentRefusal = AbilityRefusal::none;  // none: the Ability Time from the most recent race
    int abilityRace = 0;                                  // 0 the most recent
    int abilityYards = 0;
    std::int16_t abilityCode = 0;
};

struct HorseAnswers {
    int line = 0;
    std::string name;  // as in the file
    std::optional<Hundredths> morningLine;
    // Every question the dialogue may ask of this horse, in the order it
    // asks them, each once.
    std::vector<Answer> answers;
    HorseRules rules;
    // The words of the rule behind an answer, by its key (pp_reasons.hpp).
    std::vector<Answer> reasons;
    const std::string* answerTo(JournalKey key) const;
    const std::string* reasonFor(JournalKey key) const;
};

enum class LeftOutReason {
    noName,
    nameNotTyped,
    noPastRace,
    lastRaceNotBefore,
    aloneInItsRaces,
    recentRaceIncomplete,
    noAbilityRace,
    raceFull,
};

struct LeftOutHorse {
    int line = 0;
    std::string name;
    LeftOutReason reason = LeftOutReason::noPastRace;
    std::string missing;  // recentRaceIncomplete: what its most recent race lacks
};

// "no past race", "its most recent race has no Track Variant".
std::string reasonText(const LeftOutHorse& horse);

struct RaceAnswers {
    int raceNumber = 0;
    std::optional<int> yards;
    std::int16_t distanceCode = 0;  // 0: its length is not on the menu, and the race is left out
    std::vector<HorseAnswers> horses;
    std::vector<LeftOutHorse> leftOut;
    bool typed() const { return distanceCode != 0 && !horses.empty(); }
};

struct CardAnswers {
    std::string track;      // as typed
    std::string dateTyped;  // mm/dd/yyyy
    // Every race of the file, in the order of their numbers.
    std::vector<RaceAnswers> races;
    // Why no race can be typed; nothing when one can.
    std::optional<std::string> unusable;
};

// The answers of a card, its PCR totals over at most `pcrRaces` races.
CardAnswers cardAnswers(const PpCard& card, int pcrRaces = defaultPcrRaces);

// The answers, question by question, as the dialogue asks them: from the
// track to the last another-race question, through the races that are
// typed. Nothing for a question it has no answer to, or one asked again
// for the same horse or race (an answer that was refused): the caller
// stops there.
class CardAnswerSource {
public:
    explicit CardAnswerSource(const CardAnswers& card);
    std::optional<std::string> answer(JournalKey key);
    // The last another-race question has had its answer.
    bool finished() const { return finished_; }
    // A line no question asks: the morning line of the horse whose name was
    // given last, odds to 1 as "3.50"; nothing when the file has none.
    std::optional<std::string> unasked(JournalKey key) const;
    // The words of the rule behind the answer last given to this key, of
    // the horse being typed; nothing for an answer no rule decided.
    std::optional<std::string> reason(JournalKey key) const;
    // Where the questions are: "race 3, ROUTE RUNNER", "race 3", or empty
    // before the first race.
    std::string where() const;

private:
    const RaceAnswers& race() const { return *races_[race_]; }
    bool firstTime(JournalKey key);

    const CardAnswers& card_;
    std::vector<const RaceAnswers*> races_;
    std::size_t race_ = 0;
    std::size_t horse_ = 0;
    bool raceStarted_ = false;
    bool horseStarted_ = false;
    bool finished_ = false;
    std::vector<JournalKey> asked_;  // since the last race or horse began
};

}  // namespace zeltran::pastperf
