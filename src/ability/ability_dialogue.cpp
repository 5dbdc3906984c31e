#include "ability/ability_race_from_recent.hpp"
#include "ability/ability_steps.hpp"
#include "ability/ability_time.hpp"
#include "console/console.hpp"
#include "console/menu.hpp"
#include "numbers/conversions.hpp"
#include "race/ability_race.hpp"
#include "race/horse_context.hpp"
#include "race/horse_work.hpp"
#include "race/race_time.hpp"
#include "race/settings.hpp"

namespace zeltran {
namespace {

// Where a refusal sends the dialogue.
enum class Next { choice, otherRace, accepted };

void setMarks(HorseWork& work) { work.figures.abilityInBrackets = true; }

void refuse(Console& console, const char* message) {
    console.printLine();
    console.tabTo(15);
    console.printLine(message);
    console.refusalPause(2);
}

// The distance refusals shared by both paths; nothing when the code will do.
std::optional<Next> refuseDistance(Console& console, std::int16_t code, TargetKind target, Next onShortOrLong) {
    if (code == shortestDistanceCode) {
        refuse(console, "Don't use such a short race -- choose another...");
        return onShortOrLong;
    }
    if (code == longestDistanceCode) {
        refuse(console, "Don't use such a long race -- choose another...");
        return onShortOrLong;
    }
    if (target == TargetKind::sprint && code > longestCodeForASprintAbilityTime) {
        console.printLine();
        console.tabTo(10);
        console.printLine("A race that long isn't useful for computing an Ability Time to be");
        console.tabTo(10);
        console.printLine("used in a sprint race.  Please use another recent performance.");
        console.refusalPause(2);  // so it can be read before the choice clears it
        return Next::choice;
    }
    // Off the menu: there is no end time or distance to work with.
    if (!distanceOf(code)) {
        refuse(console, "That race length isn't on the menu -- choose another...");
        return onShortOrLong;
    }
    return std::nullopt;
}

bool variantPasses(Console& console, std::int16_t trackVariant) {
    if (trackVariant >= lowestUsableVariant && trackVariant <= highestUsableVariant) return true;
    console.printLine();
    console.tabTo(10);
    console.printLine("*** That was a bizarre track condition -- better use another race ***");
    console.refusalPause(2);
    return false;
}

Next fromRecent(Console& console, TargetKind target, const RecentRace& recent, HorseWork& work, AbilityRace& race) {
    if (const auto next = refuseDistance(console, recent.distanceCode, target, Next::choice)) return *next;
    console.clearViewport();
    const RecentAbilityRace taken = abilityRaceFromRecent(recent, target);
    race = taken.race;
    if (taken.setMarks) {
        setMarks(work);
        work.abilityChoice.otherKind = true;
    }
    return variantPasses(console, race.trackVariant) ? Next::accepted : Next::choice;
}

// One point of the other race: time, position, lengths.
struct Point {
    const char* timePrompt;
    const char* positionPrompt;  // asked as its prompt, or printed before an empty one
    const char* lengthsPrompt;
    bool printedPrompts;
};

// A real at column 15: asked with its prompt, or with the prompt printed
// first and an empty one asked, as the end-point questions are. `typed`
// as for askReal.
float askAt15(Console& console, AnswerKey key, const char* prompt, bool printedPrompt, std::string* typed = nullptr) {
    console.tabTo(15);
    if (!printedPrompt) return console.askReal(key, prompt, typed);
    console.printText(prompt);
    return console.askReal(key, "", typed);
}

// The journal keys of a point's three questions.
struct PointKeys {
    AnswerKey time;
    AnswerKey position;
    AnswerKey lengths;
};

// `typed` keeps the three answers as they were typed.
void askPoint(Console& console, const Point& p, const PointKeys& keys, Decimal& time, Decimal& lengths,
              TypedPoint& typed) {
    typed.time = Decimal::ofSingle(askAt15(console, keys.time, p.timePrompt, false, &typed.timeText));
    time = toSecFifths(typed.time);
    console.printLine();
    const float position = askAt15(console, keys.position, p.positionPrompt, p.printedPrompts);
    typed.position = Decimal::ofSingle(position);
    console.printLine();
    typed.lengths = Decimal::ofSingle(askAt15(console, keys.lengths, p.lengthsPrompt, p.printedPrompts));
    // A horse in front at that point is 0 lengths behind, whatever was typed.
    lengths = position == 1.0f ? Decimal() : typed.lengths;
}

Next otherRace(Console& console, TargetKind target, HorseWork& work, AbilityRace& race) {
    setMarks(work);
    AbilityChoice& choice = work.abilityChoice;
    choice.otherRaceChosen = true;
    for (;;) {
        console.clearViewport();
        printMenu(console, distanceMenuLines);
        console.tabTo(10);
        const std::int16_t code = console.askInteger(JournalKey::otherRaceLength,
                                                     "Length of past race from which Ability Time is being computed");
        if (const auto next = refuseDistance(console, code, target, Next::otherRace)) {
            if (*next == Next::otherRace) continue;
            return *next;
        }
        race = AbilityRace{};
        race.distanceCode = code;
        console.clearViewport();
        const bool sprintRace = isSprint(code);
        Point call{"Time after 4 furlongs (in minsec.fifths)", "Position after 4 furlongs",
                   "Lengths behind after 4 furlongs", false};
        Point end{"Time at end of race (in minsec.fifths)", "Position at end of race", "Lengths behind at end of race",
                  true};
        if (target == TargetKind::sprint) {
            if (!sprintRace) {
                end = {"Time after 6 furlongs (in minsec.fifths)", "Position after 6 furlongs",
                       "Lengths behind after 6 furlongs", true};
            }
        } else if (sprintRace) {
            end = {"Time at end of race (in minsec.fifths)", "Position at end of race ",
                   "Lengths behind at end of race ", true};
        } else {
            call = {"Time after 6 furlongs (in minsec.fifths)", "Position after 6 furlongs",
                    "Lengths behind after 6 furlongs", false};
        }
        askPoint(console, call,
                 {JournalKey::otherCallTime, JournalKey::otherCallPosition, JournalKey::otherCallLengths},
                 race.callTime, race.callLengths, choice.typedCall);
        console.printLine();
        askPoint(console, end, {JournalKey::otherEndTime, JournalKey::otherEndPosition, JournalKey::otherEndLengths},
                 race.endTime, race.endLengths, choice.typedEnd);
        console.printLine();
        console.tabTo(15);
        race.trackVariant =
            console.askInteger(JournalKey::otherRaceVariant, "What was the Track Variant for the race in question");
        if (!variantPasses(console, race.trackVariant)) return Next::choice;
        console.printLine();
        if (!isNo(console.askText(JournalKey::otherRaceCorrect,
                                  "                  Is all of this information correct (y/n)")))
            return Next::accepted;
    }
}

}  // namespace

AbilityRace selectAbilityRace(Console& console, const RaceCard& card, const RecentRace& recent, HorseWork& work) {
    const TargetKind target = targetKindOf(card);
    AbilityRace race;
    for (;;) {
        console.clearViewport();
        console.tabTo(10);
        console.printLine("Do you want to use a different race for calculating the");
        console.tabTo(10);
        const bool keepRecent = isNo(console.askText(JournalKey::otherRace, "Ability Time (y/n)"));
        const Next next =
            keepRecent ? fromRecent(console, target, recent, work, race) : otherRace(console, target, work, race);
        if (next == Next::accepted) {
            work.abilityChoice.fromRecent = keepRecent;
            return race;
        }
    }
}

void showAbilityTime(Console& console, const std::string& name, float abilityTime, std::int16_t displayPause) {
    if (displayPause < 0) return;
    console.printLine();
    console.printLine();
    console.tabTo(15);
    console.printText("Ability Time for ");
    console.printText(name);
    console.printText(" for that race = ");
    console.pauseSeconds(1);
    console.printUsing("##.#", abilityTime);
    console.printLine();
    console.printLine();
    console.displayPause(displayPause);
}

void rateAbilityTime(const HorseContext& horse) {
    HorseWork& work = horse.work;
    work.ability = selectAbilityRace(horse.console, horse.card, work.recent, work);
    const AbilityTime ability = computeAbilityTime(work.ability, targetKindOf(horse.card));
    work.figures.abilityTime = ability.time;
    work.trace.ability = ability.trace;
    showAbilityTime(horse.console, horse.row.name, work.figures.abilityTime, horse.settings.displayPause);
}

}  // namespace zeltran
