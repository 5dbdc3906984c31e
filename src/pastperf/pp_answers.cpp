#include "pastperf/pp_answers.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "console/answer_journal.hpp"
#include "console/printable.hpp"
#include "pastperf/pp_reasons.hpp"
#include "race/ability_race.hpp"
#include "race/distances.hpp"
#include "race/records.hpp"
#include "rating/performance_class.hpp"

namespace zeltran::pastperf {
namespace {

// A text as the dialogue takes it typed: in quotes when it holds a comma;
// nothing when no typing gives it (a quote, a key the console does not take).
std::optional<std::string> typedText(std::string_view text) {
    if (text.size() + 2 > maxAnswerLength) return std::nullopt;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 32 || b > 126 || c == '"') return std::nullopt;
    }
    if (text.find(',') != std::string_view::npos) return "\"" + std::string(text) + "\"";
    return std::string(text);
}

bool present(std::optional<Hundredths> time) { return time && *time > 0; }
bool placed(std::optional<int> position) { return position && *position > 0; }
std::string yesNo(bool yes) { return yes ? "y" : "n"; }

AbilityRefusal abilityRefusal(std::int16_t code, std::optional<int> variant, bool sprintToday) {
    if (code == shortestDistanceCode) return AbilityRefusal::tooShort;
    if (code == longestDistanceCode) return AbilityRefusal::tooLong;
    if (sprintToday && code > longestCodeForASprintAbilityTime) return AbilityRefusal::tooLongForSprint;
    if (!variant || *variant < lowestUsableVariant || *variant > highestUsableVariant) return AbilityRefusal::variant;
    return AbilityRefusal::none;
}

// The two points of an Ability Time race, as the dialogue asks for them:
// in a sprint's past performances the second call is at 4 furlongs, in a
// route's the first call is at 4 and the second at 6.
struct AbilityPoints {
    std::optional<Hundredths> callTime;
    CallLine call;
    std::optional<Hundredths> endTime;
    CallLine end;
};
AbilityPoints abilityPoints(const PastRace& r, bool sprintToday, bool sprintRace) {
    if (sprintToday && !sprintRace) return {r.fourFurlongs, r.calls[firstCall], r.sixFurlongs, r.calls[secondCall]};
    if (!sprintRace) return {r.sixFurlongs, r.calls[secondCall], r.finalTime, r.calls[finishCall]};
    return {r.fourFurlongs, r.calls[secondCall], r.finalTime, r.calls[finishCall]};
}

bool complete(const AbilityPoints& p) {
    return present(p.callTime) && present(p.endTime) && placed(p.call.position) && placed(p.end.position);
}

class HorseBuilder {
public:
    HorseBuilder(const Entry& entry, const PpDate& today, bool sprintToday, int pcrRaces)
        : e_(entry), today_(today), sprintToday_(sprintToday), pcrRaces_(pcrRaces) {}

    // The horse's answers, or why it is left out.
    std::variant<HorseAnswers, LeftOutHorse> build();

private:
    void add(JournalKey key, std::string text) { h_.answers.push_back({key, std::move(text)}); }
    void addLengths(JournalKey key, std::optional<Hundredths> lengths) { add(key, lengthsText(lengths.value_or(0))); }
    LeftOutHorse leave(LeftOutReason reason, std::string missing = {}) const {
        return {e_.line, e_.name, reason, std::move(missing)};
    }
    void addTotals();
    std::optional<LeftOutHorse> addRecentRace();
    void addRaceShape();
    bool addAbilityRace();

    const Entry& e_;
    const PpDate& today_;
    bool sprintToday_;
    int pcrRaces_;
    HorseAnswers h_;
};

void HorseBuilder::addTotals() {
    HorseRules& rules = h_.rules;
    rules.todayPurse = e_.purse;
    int fieldHorses = 0, secondCalls = 0, finishes = 0, higher = 0, lower = 0;
    for (int i = 0; i < pastRaces && static_cast<int>(rules.pcrRaces.size()) < pcrRaces_; ++i) {
        const PastRace& r = e_.past[static_cast<std::size_t>(i)];
        const CallLine& second = r.calls[secondCall];
        const CallLine& end = r.calls[finishCall];
        if (!r.date || !r.entrants || *r.entrants <= 0 || !placed(second.position) || !placed(end.position)) continue;
        const PcrRaceUsed used{i, *r.entrants, *second.position, *end.position, r.purse, classBand(r.purse, e_.purse)};
        fieldHorses += used.entrants;
        secondCalls += used.secondCall;
        finishes += used.finish;
        higher += used.band == ClassBand::higher;
        lower += used.band == ClassBand::lower;
        rules.pcrRaces.push_back(used);
    }
    add(JournalKey::racesUsed, std::to_string(rules.pcrRaces.size()));
    add(JournalKey::fieldHorses, std::to_string(fieldHorses));
    add(JournalKey::secondCallTotal, std::to_string(secondCalls));
    add(JournalKey::finishTotal, std::to_string(finishes));
    add(JournalKey::higherClassPoints, std::to_string(higher));
    add(JournalKey::lowerClassPoints, std::to_string(lower));
    add(JournalKey::totalsCorrect, "y");
}

std::optional<LeftOutHorse> HorseBuilder::addRecentRace() {
    HorseRules& rules = h_.rules;
    const PastRace& recent = e_.past[0];
    if (!recent.yards || *recent.yards == 0) return leave(LeftOutReason::recentRaceIncomplete, "distance");
    rules.recentYards = *recent.yards;
    rules.recentCode = nearestMenuCode(*recent.yards);
    const bool sprintCalls = isSprint(rules.recentCode);
    const struct {
        std::optional<Hundredths> time;
        const char* name;
    } times[] = {
        {sprintCalls ? recent.twoFurlongs : recent.fourFurlongs, sprintCalls ? "2-furlong time" : "4-furlong time"},
        {sprintCalls ? recent.fourFurlongs : recent.sixFurlongs, sprintCalls ? "4-furlong time" : "6-furlong time"},
        {recent.finalTime, "final time"},
    };
    for (const auto& t : times)
        if (!present(t.time)) return leave(LeftOutReason::recentRaceIncomplete, t.name);
    static constexpr const char* callNames[callCount] = {"first call", "second call", "stretch call", "finish"};
    for (int c = 0; c < callCount; ++c) {
        if (!placed(recent.calls[static_cast<std::size_t>(c)].position))
            return leave(LeftOutReason::recentRaceIncomplete, std::string("position at the ") + callNames[c]);
    }
    if (!recent.trackVariant) return leave(LeftOutReason::recentRaceIncomplete, "Track Variant");

    add(JournalKey::recentLength, std::to_string(rules.recentCode));
    add(JournalKey::firstCallTime, minSecFifths(*times[0].time));
    add(JournalKey::secondCallTime, minSecFifths(*times[1].time));
    add(JournalKey::finalTime, minSecFifths(*times[2].time));
    const JournalKey keys[callCount][2] = {
        {JournalKey::firstCallPosition, JournalKey::firstCallLengths},
        {JournalKey::secondCallPosition, JournalKey::secondCallLengths},
        {JournalKey::stretchPosition, JournalKey::stretchLengths},
        {JournalKey::finishPosition, JournalKey::finishLengths},
    };
    for (int c = 0; c < callCount; ++c) {
        const CallLine& call = recent.calls[static_cast<std::size_t>(c)];
        add(keys[c][0], std::to_string(*call.position));
        addLengths(keys[c][1], call.lengths);
    }
    add(JournalKey::recentVariant, std::to_string(*recent.trackVariant));
    add(JournalKey::recentCorrect, "y");
    return std::nullopt;
}

void HorseBuilder::addRaceShape() {
    HorseRules& rules = h_.rules;
    const PastRace& recent = e_.past[0];
    rules.evenly = ranEvenly(recent.tripComment);
    rules.recentPurse = recent.purse;
    rules.dropping = droppingInClass(e_.purse, recent.purse);
    rules.daysSincePrevious = recent.daysSincePrevious;
    add(JournalKey::ranEvenly, yesNo(rules.evenly));
    add(JournalKey::droppingInClass, yesNo(rules.dropping));
    add(JournalKey::after28Days, yesNo(recent.daysSincePrevious && *recent.daysSincePrevious > daysBeforePreviousRace));
}

bool HorseBuilder::addAbilityRace() {
    HorseRules& rules = h_.rules;
    const PastRace& recent = e_.past[0];
    rules.recentRefusal = abilityRefusal(rules.recentCode, recent.trackVariant, sprintToday_);
    if (rules.recentRefusal == AbilityRefusal::none) {
        rules.abilityYards = rules.recentYards;
        rules.abilityCode = rules.recentCode;
        add(JournalKey::otherRace, "n");
        return true;
    }
    for (int i = 1; i < pastRaces; ++i) {
        const PastRace& r = e_.past[static_cast<std::size_t>(i)];
        if (!r.date || !r.yards || *r.yards == 0) continue;
        const std::int16_t code = nearestMenuCode(*r.yards);
        if (abilityRefusal(code, r.trackVariant, sprintToday_) != AbilityRefusal::none) continue;
        const AbilityPoints p = abilityPoints(r, sprintToday_, isSprint(code));
        if (!complete(p)) continue;
        rules.abilityRace = i;
        rules.abilityYards = *r.yards;
        rules.abilityCode = code;
        add(JournalKey::otherRace, "y");
        add(JournalKey::otherRaceLength, std::to_string(code));
        add(JournalKey::otherCallTime, minSecFifths(*p.callTime));
        add(JournalKey::otherCallPosition, std::to_string(*p.call.position));
        addLengths(JournalKey::otherCallLengths, p.call.lengths);
        add(JournalKey::otherEndTime, minSecFifths(*p.endTime));
        add(JournalKey::otherEndPosition, std::to_string(*p.end.position));
        addLengths(JournalKey::otherEndLengths, p.end.lengths);
        add(JournalKey::otherRaceVariant, std::to_string(*r.trackVariant));
        add(JournalKey::otherRaceCorrect, "y");
        return true;
    }
    return false;
}

std::variant<HorseAnswers, LeftOutHorse> HorseBuilder::build() {
    if (e_.name.empty()) return leave(LeftOutReason::noName);
    const std::optional<std::string> name = typedText(e_.name);
    if (!name) return leave(LeftOutReason::nameNotTyped);
    const PastRace& recent = e_.past[0];
    if (!recent.date) return leave(LeftOutReason::noPastRace);
    h_.line = e_.line;
    h_.name = e_.name;
    h_.morningLine = e_.morningLine;
    HorseRules& rules = h_.rules;
    rules.layoffDays = today_.dayNumber - recent.date->dayNumber;
    if (rules.layoffDays < 1) return leave(LeftOutReason::lastRaceNotBefore);

    add(JournalKey::name, *name);
    addTotals();
    // Totals whose fields hold no other horse divide by zero: the run would end.
    const int used = static_cast<int>(rules.pcrRaces.size());
    if (used >= minimumRatingRaces &&
        std::all_of(rules.pcrRaces.begin(), rules.pcrRaces.end(), [](const PcrRaceUsed& r) { return r.entrants == 1; }))
        return leave(LeftOutReason::aloneInItsRaces);

    add(JournalKey::lastRaceDate, recent.date->typed());
    rules.tenDays = workoutWithinTenDays(e_.workouts, today_);
    rules.followedByThree = workoutFollowedByThree(e_.workouts, today_);
    rules.strong = strongWorkout(e_.workouts, today_);
    add(JournalKey::workout10Days, yesNo(rules.tenDays.work.has_value()));
    add(JournalKey::workout21Days, yesNo(rules.followedByThree.work.has_value()));
    add(JournalKey::strongWorkout, yesNo(rules.strong.work.has_value()));

    if (const std::optional<LeftOutHorse> out = addRecentRace()) return *out;
    addRaceShape();
    if (!addAbilityRace()) return leave(LeftOutReason::noAbilityRace);
    h_.reasons = reasonsOf(e_, today_, sprintToday_, pcrRaces_, h_.rules);
    return std::move(h_);
}

}  // namespace

namespace {

const std::string* textOf(const std::vector<Answer>& answers, JournalKey key) {
    for (const Answer& a : answers)
        if (a.key == key) return &a.text;
    return nullptr;
}

}  // namespace

const std::string* HorseAnswers::answerTo(JournalKey key) const { return textOf(answers, key); }

const std::string* HorseAnswers::reasonFor(JournalKey key) const { return textOf(reasons, key); }

std::string reasonText(const LeftOutHorse& horse) {
    switch (horse.reason) {
        case LeftOutReason::noName: return "no name";
        case LeftOutReason::nameNotTyped: return "a name the dialogue cannot take";
        case LeftOutReason::noPastRace: return "no past race";
        case LeftOutReason::lastRaceNotBefore: return "its last race is not before today's";
        case LeftOutReason::aloneInItsRaces: return "no other horse ran in the races its totals use";
        case LeftOutReason::recentRaceIncomplete: return "its most recent race has no " + horse.missing;
        case LeftOutReason::noAbilityRace: return "no race that can serve for the Ability Time";
        case LeftOutReason::raceFull: return "the race has 15 horses already";
    }
    return {};
}

CardAnswers cardAnswers(const PpCard& card, int pcrRaces) {
    CardAnswers out;
    const std::optional<std::string> track = typedText(card.track);
    if (track) out.track = *track;
    out.dateTyped = card.date.typed();
    std::vector<int> numbers;
    for (const Entry& e : card.entries) numbers.push_back(e.raceNumber);
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    for (const int number : numbers) {
        RaceAnswers race;
        race.raceNumber = number;
        for (const Entry& e : card.entries) {
            if (e.raceNumber != number) continue;
            if (race.horses.empty() && race.leftOut.empty()) {
                race.yards = e.yards;
                if (e.yards) race.distanceCode = menuCodeOf(*e.yards).value_or(0);
            }
            if (race.distanceCode == 0) continue;
            auto horse = HorseBuilder(e, card.date, isSprint(race.distanceCode), pcrRaces).build();
            if (auto* left = std::get_if<LeftOutHorse>(&horse)) {
                race.leftOut.push_back(std::move(*left));
            } else if (race.horses.size() >= static_cast<std::size_t>(maxHorses)) {
                race.leftOut.push_back({e.line, e.name, LeftOutReason::raceFull, {}});
            } else {
                race.horses.push_back(std::get<HorseAnswers>(std::move(horse)));
            }
        }
        out.races.push_back(std::move(race));
    }
    if (!track) {
        out.unusable = "the track's name is one the dialogue cannot take";
    } else if (std::none_of(out.races.begin(), out.races.end(), [](const RaceAnswers& r) { return r.typed(); })) {
        out.unusable = "no race of the card has a horse that can be rated";
    }
    return out;
}

CardAnswerSource::CardAnswerSource(const CardAnswers& card) : card_(card) {
    for (const RaceAnswers& r : card.races)
        if (r.typed()) races_.push_back(&r);
}

std::optional<std::string> CardAnswerSource::unasked(JournalKey key) const {
    if (key != JournalKey::morningLine || !horseStarted_ || finished_) return std::nullopt;
    const std::optional<Hundredths> odds = race().horses[horse_].morningLine;
    if (!odds || *odds <= 0) return std::nullopt;
    const std::string cents = std::to_string(*odds % 100);
    return std::to_string(*odds / 100) + "." + (cents.size() < 2 ? "0" : "") + cents;
}

std::optional<std::string> CardAnswerSource::reason(JournalKey key) const {
    if (!horseStarted_ || finished_) return std::nullopt;
    const std::string* words = race().horses[horse_].reasonFor(key);
    return words ? std::optional<std::string>(*words) : std::nullopt;
}

std::string CardAnswerSource::where() const {
    if (!raceStarted_) return {};
    std::string text = "race " + std::to_string(race().raceNumber);
    if (horseStarted_) text += ", " + printable(race().horses[horse_].name);
    return text;
}

bool CardAnswerSource::firstTime(JournalKey key) {
    if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) return false;
    asked_.push_back(key);
    return true;
}

std::optional<std::string> CardAnswerSource::answer(JournalKey key) {
    if (finished_ || races_.empty() || card_.unusable) return std::nullopt;
    switch (key) {
        case JournalKey::track:
        case JournalKey::raceDate:
            if (raceStarted_ || !firstTime(key)) return std::nullopt;
            return key == JournalKey::track ? card_.track : card_.dateTyped;
        case JournalKey::raceNumber:
            if (raceStarted_) {
                if (race_ + 1 >= races_.size()) return std::nullopt;
                ++race_;
            }
            raceStarted_ = true;
            horseStarted_ = false;
            horse_ = 0;
            asked_ = {key};
            return std::to_string(race().raceNumber);
        case JournalKey::raceLength:
            if (!raceStarted_ || horseStarted_ || !firstTime(key)) return std::nullopt;
            return std::to_string(race().distanceCode);
        case JournalKey::name:
            if (!raceStarted_) return std::nullopt;
            if (horseStarted_) {
                if (horse_ + 1 >= race().horses.size()) return std::nullopt;
                ++horse_;
            }
            horseStarted_ = true;
            asked_ = {key};
            return *race().horses[horse_].answerTo(key);
        case JournalKey::anotherHorse:
            if (!horseStarted_ || !firstTime(key)) return std::nullopt;
            return yesNo(horse_ + 1 < race().horses.size());
        case JournalKey::hardCopy:
        case JournalKey::saveFile:
            if (!horseStarted_ || !firstTime(key)) return std::nullopt;
            return "n";
        case JournalKey::anotherRace: {
            if (!horseStarted_ || !firstTime(key)) return std::nullopt;
            const bool more = race_ + 1 < races_.size();
            finished_ = !more;
            return yesNo(more);
        }
        default: {
            if (!horseStarted_ || !firstTime(key)) return std::nullopt;
            const std::string* text = race().horses[horse_].answerTo(key);
            if (!text) return std::nullopt;
            return *text;
        }
    }
}

}  // namespace zeltran::pastperf
