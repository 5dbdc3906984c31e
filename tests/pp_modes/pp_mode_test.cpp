// --pp on scripted devices: the fixture card typed through the dialogue
// gives the journal and the results files a handicapper typing the same
// answers by hand gets; a file that cannot be used gives neither.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "journal/journal_format.hpp"
#include "journal/journal_reader.hpp"
#include "pp_modes/pp_mode.hpp"
#include "race/records.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journal_replay.hpp"
#include "replay/journaled_run.hpp"
#include "scripted/scripted_devices.hpp"
#include "support/pp_fixture_card.hpp"
#include "support/session.hpp"
#include "support/settings_records.hpp"

namespace zeltran {
namespace {

using Lines = std::vector<std::pair<std::string, std::string>>;

// The fixture card as a handicapper types it, each question the dialogue
// asks worked out by hand: a layoff of 14 days asks no workout question,
// 22 to 28 asks A and after a no B, 29 or more C alone; question E comes
// when the horse was more than 3 lengths (a sprint; 5 in a route) behind
// at the stretch call, F when it weakened; and the totals only after 3
// races or more. Each race's results are saved to CARD.zel.
const Lines byHand = {
    {"track", "AQU"},
    {"race-date", "03/15/2024"},
    {"race-number", "1"},
    {"race-length", "4"},
    // 4 lengths behind at the stretch: E, whose yes makes RL n; it did not
    // weaken (3.25 behind at the end), so no F.
    {"name", "EVEN STEVEN"},
    {"races-used", "5"},
    {"field-horses", "43"},
    {"second-call-total", "19"},
    {"finish-total", "17"},
    {"higher-class-points", "2"},
    {"lower-class-points", "1"},
    {"totals-correct", "y"},
    {"last-race-date", "03/01/2024"},
    {"recent-length", "4"},
    {"first-call-time", "22.1"},
    {"second-call-time", "45.2"},
    {"final-time", "111.0"},
    {"first-call-position", "5"},
    {"first-call-lengths", "4.5"},
    {"second-call-position", "5"},
    {"second-call-lengths", "5"},
    {"stretch-position", "4"},
    {"stretch-lengths", "4"},
    {"finish-position", "4"},
    {"finish-lengths", "3.25"},
    {"recent-variant", "18"},
    {"recent-correct", "y"},
    {"ran-evenly", "y"},
    {"other-race", "n"},
    {"another-horse", "y"},
    // 25 days: A, then B. Near the lead throughout (RL +), but 1.75 behind
    // at the end from 0.5 at the stretch: it weakened, so F.
    {"name", "BAD VARIANT"},
    {"races-used", "2"},
    {"last-race-date", "02/19/2024"},
    {"workout-10-days", "n"},
    {"workout-21-days", "y"},
    {"recent-length", "4"},
    {"first-call-time", "22.0"},
    {"second-call-time", "44.4"},
    {"final-time", "111.2"},
    {"first-call-position", "1"},
    {"first-call-lengths", "2"},
    {"second-call-position", "1"},
    {"second-call-lengths", "1.5"},
    {"stretch-position", "2"},
    {"stretch-lengths", "0.5"},
    {"finish-position", "3"},
    {"finish-lengths", "1.75"},
    {"recent-variant", "45"},
    {"recent-correct", "y"},
    {"after-28-days", "y"},
    {"other-race", "y"},
    {"other-race-length", "10"},
    {"other-call-time", "47.1"},
    {"other-call-position", "3"},
    {"other-call-lengths", "2.5"},
    {"other-end-time", "111.3"},
    {"other-end-position", "2"},
    {"other-end-lengths", "1"},
    {"other-race-variant", "22"},
    {"other-race-correct", "y"},
    {"another-horse", "y"},
    // 40 days: C alone, and no race shape.
    {"name", "LONG LAYOFF"},
    {"races-used", "1"},
    {"last-race-date", "02/04/2024"},
    {"strong-workout", "y"},
    {"recent-length", "6"},
    {"first-call-time", "23.0"},
    {"second-call-time", "46.1"},
    {"final-time", "129.3"},
    {"first-call-position", "6"},
    {"first-call-lengths", "7"},
    {"second-call-position", "5"},
    {"second-call-lengths", "6"},
    {"stretch-position", "3"},
    {"stretch-lengths", "2"},
    {"finish-position", "2"},
    {"finish-lengths", "1"},
    {"recent-variant", "20"},
    {"recent-correct", "y"},
    {"other-race", "n"},
    {"another-horse", "n"},
    {"hard-copy", "n"},
    {"save-file", "y"},
    {"file-name", "CARD"},
    {"another-race", "y"},
    {"race-number", "3"},
    {"race-length", "10"},
    // 22 days: A, a yes. Within 5 lengths all the way and the winner: RL
    // +, no question of the race shape.
    {"name", "ROUTE RUNNER"},
    {"races-used", "2"},
    {"last-race-date", "02/22/2024"},
    {"workout-10-days", "y"},
    {"recent-length", "14"},
    {"first-call-time", "48.0"},
    {"second-call-time", "112.2"},
    {"final-time", "229.4"},
    {"first-call-position", "4"},
    {"first-call-lengths", "3"},
    {"second-call-position", "3"},
    {"second-call-lengths", "2.25"},
    {"stretch-position", "2"},
    {"stretch-lengths", "1"},
    {"finish-position", "1"},
    {"finish-lengths", "0.5"},
    {"recent-variant", "25"},
    {"recent-correct", "y"},
    {"other-race", "y"},
    {"other-race-length", "11"},
    {"other-call-time", "112.0"},
    {"other-call-position", "4"},
    {"other-call-lengths", "4.5"},
    {"other-end-time", "150.0"},
    {"other-end-position", "2"},
    {"other-end-lengths", "1.25"},
    {"other-race-variant", "30"},
    {"other-race-correct", "y"},
    {"another-horse", "n"},
    {"hard-copy", "n"},
    {"save-file", "y"},
    {"file-name", "CARD"},
    {"another-race", "n"},
};

// The answers, without the morning lines no question asks.
Lines answersOf(const std::string& journal, bool withSaves) {
    Lines lines;
    for (const JournalEntry& e : readJournal(journal).entries) {
        if (e.key == "saved" || e.key == "morning-line" ||
            (!withSaves && (e.key == "save-file" || e.key == "file-name")))
            continue;
        lines.emplace_back(e.key, e.answer);
    }
    return lines;
}

// The journal with every note of a rule turned into a note of the user's.
std::string withoutReasons(std::string journal) {
    for (std::size_t at; (at = journal.find("# from the file: ")) != std::string::npos;)
        journal.replace(at, 17, "# read: ");
    return journal;
}

PastPerformancesRun fixtureRun(scripted::FakeSettingsFile& settings) {
    return typePastPerformances(
        testing::ppFile(testing::fixtureCardLines()), 5, settings, [] { return false; }, "/cards");
}

TEST(PastPerformancesMode, TheCardTypedAsAHandicapperTypesIt) {
    test::Session s;
    scripted::JournalText store;
    store.append(journalHeader());
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");
    for (const auto& [key, answer] : byHand) s.answer(answer);
    ASSERT_TRUE(s.run([&] { EXPECT_EQ(run.run(), RunEnd::farewell); }));
    ASSERT_TRUE(s.keys.exhausted());
    EXPECT_EQ(answersOf(store.text, true), byHand) << "the answers by hand fit the dialogue";
    const std::string& byHandFile = s.files.files.at("CARD.zel");

    scripted::FakeSettingsFile settings;
    const PastPerformancesRun pp = fixtureRun(settings);
    ASSERT_FALSE(pp.problem()) << pp.problem()->why;
    // The same answers, but the saves.
    Lines withoutSaves = byHand;
    std::erase_if(withoutSaves, [](const auto& line) { return line.first == "file-name"; });
    for (auto& [key, answer] : withoutSaves)
        if (key == "save-file") answer = "n";
    EXPECT_EQ(answersOf(pp->journal, false), answersOf(store.text, false));
    EXPECT_EQ(answersOf(pp->journal, true), withoutSaves);
    EXPECT_NE(pp->journal.substr(0, pp->journal.find("track:")).find("folder: /cards\n"), std::string::npos);
    // Version 3: a horse's morning line after its name, when the file has one.
    const JournalRead read = readJournal(pp->journal);
    EXPECT_EQ(read.version, 3);
    Lines morningLines;
    for (std::size_t i = 0; i + 1 < read.entries.size(); ++i)
        if (read.entries[i].key == "name" && read.entries[i + 1].key == "morning-line")
            morningLines.emplace_back(read.entries[i].answer, read.entries[i + 1].answer);
    EXPECT_EQ(morningLines, (Lines{{"EVEN STEVEN", "5.00"}, {"ROUTE RUNNER", "3.50"}}));

    // Its race reports are the results file the hand typed card saved.
    std::string reports, errors;
    EXPECT_EQ(writeBatch(
                  BatchKind::report, "pp.journal", pp->journal, settings, [&](std::string_view t) { reports += t; },
                  [&](std::string_view t) { errors += t; }),
              0);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(reports, byHandFile);
    EXPECT_NE(reports.find("ROUTE RUNNER"), std::string::npos);
}

TEST(PastPerformancesMode, AReplayTakesTheMorningLinesIntoTheRows) {
    scripted::FakeSettingsFile settings;
    const std::string journal = fixtureRun(settings)->journal;
    const auto morningLines = [&](const std::string& text) {
        std::vector<std::pair<std::string, std::optional<double>>> rows;
        const ReplayRun run = replayJournal(readJournal(text), settings,
                                            [&](const RaceCard&, const HorseTable& table, std::int16_t rated) {
                                                for (int i = 1; i <= rated; ++i)
                                                    rows.emplace_back(table.row(i).name, table.row(i).morningLine);
                                            });
        EXPECT_EQ(run.runEnd, RunEnd::farewell);
        return rows;
    };
    using Rows = std::vector<std::pair<std::string, std::optional<double>>>;
    EXPECT_EQ(morningLines(journal), (Rows{{"EVEN STEVEN", 5.0},
                                           {"BAD VARIANT", std::nullopt},
                                           {"LONG LAYOFF", std::nullopt},
                                           {"ROUTE RUNNER", 3.5}}));
    // Edited by hand: a line that holds no number gives none; the replay goes on.
    EXPECT_EQ(morningLines(test::replaced(journal, "morning-line: 5.00", "morning-line: five")),
              (Rows{{"EVEN STEVEN", std::nullopt},
                    {"BAD VARIANT", std::nullopt},
                    {"LONG LAYOFF", std::nullopt},
                    {"ROUTE RUNNER", 3.5}}));
    // A morning line anywhere else is no answer to the question asked there.
    const std::string misplaced = test::replaced(journal, "morning-line: 3.50\n", "");
    const ReplayRun stopped =
        replayJournal(readJournal(test::replaced(misplaced, "races-used: 2\nlast-race-date: 02/22/2024\n",
                                                 "races-used: 2\nmorning-line: 3.50\nlast-race-date: 02/22/2024\n")),
                      settings);
    ASSERT_TRUE(stopped.end);
    EXPECT_EQ(stopped.end->kind, ReplayEnd::Kind::mismatch);
    EXPECT_EQ(stopped.end->found, "morning-line");
}

TEST(PastPerformancesMode, TheExplanationNamesTheRuleBesideTheFigure) {
    scripted::FakeSettingsFile settings;
    const std::string journal = fixtureRun(settings)->journal;
    // Each rule a note before the answer it decided.
    EXPECT_NE(journal.find("# from the file: lower class: race 3 back, purse $25,000 against today's $30,000\n"
                           "lower-class-points: 1\n"),
              std::string::npos);
    std::string explained;
    EXPECT_EQ(writeBatch(
                  BatchKind::explain, "pp.journal", journal, settings, [&](std::string_view t) { explained += t; },
                  [](std::string_view) {}),
              0);
    const auto section = [&](const std::string& horse, const std::string& from, const std::string& to) {
        const std::size_t at = explained.find("Horse " + horse);
        const std::size_t start = explained.find(from, at);
        return explained.substr(start, explained.find(to, start) + 1 - start);
    };
    const std::string pcr = section("1: EVEN STEVEN", "  Performance Class Rating", "\n\n");
    EXPECT_NE(pcr.find("    From the file, lower class points: lower class: race 3 back, purse $25,000\n"
                       "      against today's $30,000\n"),
              std::string::npos)
        << pcr;
    const std::string ability = section("2: BAD VARIANT", "  Ability Time", "\n\n");
    EXPECT_NE(ability.find("From the file, a different race: the most recent race cannot serve (its\n"),
              std::string::npos)
        << ability;
    const std::string rec = section("3: LONG LAYOFF", "  Rec L", "\n\n");
    EXPECT_NE(rec.find("From the file, strong workout: a work of 880 yards on 03/09/2024, 6 days"), std::string::npos)
        << rec;
    // Only the answers the dialogue asked: no workout question after 14 days.
    EXPECT_EQ(section("1: EVEN STEVEN", "  Rec n", "\n\n").find("From the file"), std::string::npos);

    // A journal typed by hand has no such notes and its explanation none of these lines.
    std::string typed;
    writeBatch(
        BatchKind::explain, "typed.journal", withoutReasons(journal), settings, [&](std::string_view t) { typed += t; },
        [](std::string_view) {});
    EXPECT_EQ(typed.find("From the file"), std::string::npos);
}

TEST(PastPerformancesMode, UnderTheFoldersSettingsAsARunReadsThem) {
    // Displays kept until a key, and other factors: the typist presses a key
    // at each wait for one, and the journal records the settings.
    scripted::FakeSettingsFile settings;
    settings.bytes = test::enabled("110", "90", "0");
    const PastPerformancesRun run = fixtureRun(settings);
    ASSERT_FALSE(run.problem()) << run.problem()->why;
    const JournalRead read = readJournal(run->journal);
    ASSERT_TRUE(read.header);
    EXPECT_EQ(read.header->settings.records, (std::array<std::string, 4>{"110", "90", "0", "1"}));
    scripted::FakeSettingsFile none;
    EXPECT_EQ(answersOf(run->journal, false), answersOf(fixtureRun(none)->journal, false));
}

TEST(PastPerformancesMode, WhatItSaysOfTheCard) {
    scripted::FakeSettingsFile settings;
    EXPECT_EQ(fixtureRun(settings)->lines,
              (std::vector<std::string>{
                  "race 1: 3 horses rated, 1 left out", "race 1: FIRST TIMER left out: no past race",
                  "race 2: left out: 1650 yards is no length of the menu", "race 3: 1 horse rated, 2 left out",
                  "race 3: NO FRACTION left out: its most recent race has no 4-furlong time",
                  "race 3: NOWHERE TO RUN left out: no race that can serve for the Ability Time"}));
}

TEST(PastPerformancesMode, AFileThatCannotBeUsedGivesNoJournal) {
    scripted::FakeSettingsFile settings;
    const auto run = [&](const std::string& bytes) {
        return typePastPerformances(
            bytes, 5, settings, [] { return false; }, "/cards");
    };
    const std::string card = testing::ppFile(testing::fixtureCardLines());
    const std::string half = card.substr(0, card.size() / 2);
    const PastPerformancesRun cut = run(half);
    ASSERT_TRUE(cut.problem());
    EXPECT_EQ(cut.problem()->line, std::count(half.begin(), half.end(), '\n') + 1);
    EXPECT_EQ(cut.problem()->why.rfind("the file ends in the middle of this line", 0), 0u) << cut.problem()->why;
    EXPECT_FALSE(cut);  // no journal, no lines
    // Every horse a first-time starter: nothing to type.
    const PastPerformancesRun starters =
        run(testing::ppFile({testing::PpLine("AQU", "20240315", 1, "1320", "1", "A")}));
    ASSERT_TRUE(starters.problem());
    EXPECT_EQ(starters.problem()->why, "no race of the card has a horse that can be rated");
    EXPECT_FALSE(starters);
}

}  // namespace
}  // namespace zeltran
