// The past-performance reader on any bytes: a file is a card or a fault
// with its line, and every answer of a card is one the dialogue's question
// takes at once, given in the order the dialogue asks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "numbers/answer.hpp"
#include "numbers/conversions.hpp"
#include "numbers/faults.hpp"
#include "pastperf/pp_answers.hpp"

using namespace zeltran;
using namespace zeltran::pastperf;

namespace {

using zeltran::fuzz::check;
using K = JournalKey;

bool isIntegerQuestion(K key) {
    constexpr K keys[] = {K::racesUsed,          K::fieldHorses,      K::secondCallTotal, K::finishTotal,
                          K::higherClassPoints,  K::lowerClassPoints, K::recentLength,    K::firstCallPosition,
                          K::secondCallPosition, K::stretchPosition,  K::finishPosition,  K::recentVariant,
                          K::otherRaceLength,    K::otherRaceVariant};
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

bool isYesNo(const std::string& text) { return text == "y" || text == "n"; }

void checkAnswer(const Answer& a) {
    const std::optional<std::string> item = answerItem(a.text);
    check(item.has_value());
    switch (a.key) {
        case K::name: check(!item->empty()); break;
        case K::lastRaceDate: dayNumber(*item); break;  // throws InvalidDate for a date it does not take
        case K::totalsCorrect:
        case K::workout10Days:
        case K::workout21Days:
        case K::strongWorkout:
        case K::recentCorrect:
        case K::ranEvenly:
        case K::droppingInClass:
        case K::after28Days:
        case K::otherRace:
        case K::otherRaceCorrect: check(isYesNo(*item)); break;
        default:
            if (isIntegerQuestion(a.key)) {
                check(integerAnswer(*item).status == NumberStatus::ok);
            } else {
                check(realAnswer(*item).status == NumberStatus::ok);
            }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PpRead read = readPastPerformances(bytes);
    if (const std::optional<PpFault> fault = read.problem()) {
        check(fault->line >= 0 && !fault->why.empty());
        return 0;
    }
    const CardAnswers card = cardAnswers(*read, 1 + static_cast<int>(size % mostPcrRaces));
    if (card.unusable) return 0;
    try {
        dayNumber(card.dateTyped);
    } catch (const InvalidDate&) {
        check(false);
    }
    CardAnswerSource source(card);
    check(source.answer(K::track) == card.track);
    check(source.answer(K::raceDate) == card.dateTyped);
    for (const RaceAnswers& race : card.races) {
        if (!race.typed()) continue;
        check(race.horses.size() <= 15);
        check(source.answer(K::raceNumber) == std::to_string(race.raceNumber));
        check(source.answer(K::raceLength) == std::to_string(race.distanceCode));
        for (std::size_t h = 0; h < race.horses.size(); ++h) {
            for (const Answer& a : race.horses[h].answers) {
                try {
                    checkAnswer(a);
                } catch (const InvalidDate&) {
                    check(false);
                }
                check(source.answer(a.key) == a.text);
                // The rule behind it goes into a note: one line.
                if (const std::optional<std::string> reason = source.reason(a.key))
                    check(reason->find('\n') == std::string::npos && reason->find('\r') == std::string::npos);
                if (a.key == K::name) {
                    if (const std::optional<std::string> odds = source.unasked(K::morningLine))
                        check(realAnswer(*odds).status == NumberStatus::ok);
                }
            }
            check(source.answer(K::anotherHorse) == std::string(h + 1 < race.horses.size() ? "y" : "n"));
        }
        check(source.answer(K::hardCopy) == "n" && source.answer(K::saveFile) == "n");
        check(source.answer(K::anotherRace).has_value());
    }
    check(source.finished());
    return 0;
}
