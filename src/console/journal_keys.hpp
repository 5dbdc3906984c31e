#pragma once
// Every key a card journal line can have: the questions, the header lines and
// the lines a device's deed leaves; and the keys of the questions of a mode
// that keeps no journal. The questions and the journal take their keys from
// here, and a test holds the README and the man page to this list.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zeltran {

// One entry of the list each, in the order of the list.
enum class JournalKey {
    // The header of a version-2 journal, in the order its lines come.
    folder,
    settingsFile,
    sprintFactor,
    routeFactor,
    pause,
    settingsFlag,
    // The questions, in the order they come.
    track,
    raceDate,
    raceNumber,
    raceLength,
    name,
    racesUsed,
    fieldHorses,
    secondCallTotal,
    finishTotal,
    higherClassPoints,
    lowerClassPoints,
    totalsCorrect,
    lastRaceDate,
    workout10Days,
    workout21Days,
    strongWorkout,
    recentLength,
    firstCallTime,
    secondCallTime,
    finalTime,
    firstCallPosition,
    firstCallLengths,
    secondCallPosition,
    secondCallLengths,
    stretchPosition,
    stretchLengths,
    finishPosition,
    finishLengths,
    recentVariant,
    recentCorrect,
    ranEvenly,
    droppingInClass,
    after28Days,
    otherRace,
    otherRaceLength,
    otherCallTime,
    otherCallPosition,
    otherCallLengths,
    otherEndTime,
    otherEndPosition,
    otherEndLengths,
    otherRaceVariant,
    otherRaceCorrect,
    anotherHorse,
    hardCopy,
    saveFile,
    fileName,
    anotherRace,
    printAgain,
    // What a device did: a hard copy or a save that failed, with its fault
    // code, and one that finished.
    printerFault,
    fileFault,
    printed,
    saved,
    // A line no question asks: the horse's morning line, from a
    // past-performance file, after its name (version 3).
    morningLine,
    // The questions of --results, which keeps no journal.
    resultsTrack,
    resultsDate,
    resultsRaceNumber,
    resultsRace,
    starters,
    finish,
    deadHeat,
    payoff,
    finalOdds,
    resultsCorrect,
    anotherResults,
};

// Where a key is told to the user.
enum class KeyDocs {
    keyTable,     // the README's table of question keys (the man page points there)
    formatNotes,  // the README's notes on the format, and the man page's
    noJournal,    // a question of a mode that keeps no journal: told as a journal key nowhere
};

struct JournalKeyEntry {
    JournalKey id;
    std::string_view key;
    std::string_view records;  // the question it answers, or what the line holds
    KeyDocs docs;
};

inline constexpr std::array journalKeys = {
    JournalKeyEntry{JournalKey::folder, "folder", "the working folder the run was started in", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::settingsFile, "settings-file", "how the run found ZELTRAN.CFG", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::sprintFactor, "sprint-factor", "its first record as read", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::routeFactor, "route-factor", "its second record as read", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::pause, "pause", "its third record as read", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::settingsFlag, "settings-flag", "its fourth record as read", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::track, "track", "Track where race is being run", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::raceDate, "race-date", "Date of race being handicapped", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::raceNumber, "race-number", "Race number being handicapped", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::raceLength, "race-length", "Length of the race being Handicapped", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::name, "name", "Name of Horse", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::racesUsed, "races-used", "races from the past performances used", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::fieldHorses, "field-horses", "horses in the fields of those races", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::secondCallTotal, "second-call-total", "second-call positions added", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::finishTotal, "finish-total", "finish positions added", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::higherClassPoints, "higher-class-points", "points for higher class", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::lowerClassPoints, "lower-class-points", "points for lower class", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::totalsCorrect, "totals-correct", "the totals confirmed", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::lastRaceDate, "last-race-date", "Date of the horse's last race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::workout10Days, "workout-10-days", "a workout within 10 days", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::workout21Days, "workout-21-days", "workouts within 21 days", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::strongWorkout, "strong-workout", "a strong workout within 10 days", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::recentLength, "recent-length", "the most recent race's length", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::firstCallTime, "first-call-time", "Time at first call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::secondCallTime, "second-call-time", "Time at second call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::finalTime, "final-time", "Time at end of race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::firstCallPosition, "first-call-position", "Position at first call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::firstCallLengths, "first-call-lengths", "Lengths behind at first call",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::secondCallPosition, "second-call-position", "Position at second call",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::secondCallLengths, "second-call-lengths", "Lengths behind at second call",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::stretchPosition, "stretch-position", "Position at stretch call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::stretchLengths, "stretch-lengths", "Lengths behind at stretch call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::finishPosition, "finish-position", "Position at finish", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::finishLengths, "finish-lengths", "Lengths behind at finish", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::recentVariant, "recent-variant", "the Track Variant of the race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::recentCorrect, "recent-correct", "the most recent race confirmed", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::ranEvenly, "ran-evenly", "did the horse run 'evenly'", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::droppingInClass, "dropping-in-class", "is the horse dropping in class",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::after28Days, "after-28-days", "last race more than 28 days after the one before",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherRace, "other-race", "a different race for the Ability Time", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherRaceLength, "other-race-length", "Length of that past race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherCallTime, "other-call-time", "its time at the call", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherCallPosition, "other-call-position", "its position at the call",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherCallLengths, "other-call-lengths", "its lengths behind at the call",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherEndTime, "other-end-time", "its time at the end", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherEndPosition, "other-end-position", "its position at the end", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherEndLengths, "other-end-lengths", "its lengths behind at the end",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherRaceVariant, "other-race-variant", "its Track Variant", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::otherRaceCorrect, "other-race-correct", "the other race confirmed", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::anotherHorse, "another-horse", "rate another horse in this race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::hardCopy, "hard-copy", "print a hard copy of these results", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::saveFile, "save-file", "save a file with these results", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::fileName, "file-name", "What file name do you want to use", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::anotherRace, "another-race", "handicap another race", KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::printAgain, "print-again", "the hard copy may not have printed: print it again",
                    KeyDocs::keyTable},
    JournalKeyEntry{JournalKey::printerFault, "printer-fault", "a hard copy that failed: its fault code",
                    KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::fileFault, "file-fault", "a save that failed: its fault code", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::printed, "printed", "a hard copy the printer took whole", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::saved, "saved", "a report that is in its results file", KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::morningLine, "morning-line", "the horse's morning line, odds to 1, after its name",
                    KeyDocs::formatNotes},
    JournalKeyEntry{JournalKey::resultsTrack, "results-track", "Track where race was run", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::resultsDate, "results-date", "Date of race", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::resultsRaceNumber, "results-race-number", "Race number", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::resultsRace, "results-race", "the race of the list", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::starters, "starters", "How many horses started in this race", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::finish, "finish", "a horse's finish, or S for a scratch", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::deadHeat, "dead-heat", "two horses in one place: a dead heat", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::payoff, "payoff", "a $2 payoff of a horse", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::finalOdds, "final-odds", "a horse's final odds on the tote", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::resultsCorrect, "results-correct", "the results confirmed", KeyDocs::noJournal},
    JournalKeyEntry{JournalKey::anotherResults, "another-results", "the results of another race", KeyDocs::noJournal},
};

// The list is indexed by its ids: an entry out of place does not compile.
constexpr bool journalKeysInOrder() {
    for (std::size_t i = 0; i < journalKeys.size(); ++i) {
        if (static_cast<std::size_t>(journalKeys[i].id) != i) return false;
    }
    return true;
}
static_assert(journalKeysInOrder());
static_assert(journalKeys.back().id == JournalKey::anotherResults, "an id without its entry");

constexpr std::string_view keyName(JournalKey id) { return journalKeys[static_cast<std::size_t>(id)].key; }

// The id of a key's name; nothing for a name that is no key.
constexpr std::optional<JournalKey> journalKeyNamed(std::string_view name) {
    for (const JournalKeyEntry& entry : journalKeys)
        if (entry.key == name) return entry.id;
    return std::nullopt;
}

}  // namespace zeltran
