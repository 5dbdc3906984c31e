// Cards typed on the scripted devices with their journal kept, then the
// journal replayed: reports, CSV, edited answers, journals that do not fit,
// and a run resumed where it stopped.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "journal/journal_format.hpp"
#include "replay/batch_modes.hpp"
#include "replay/journaled_run.hpp"
#include "replay/resume_plan.hpp"
#include "support/sample_card.hpp"
#include "support/session.hpp"

namespace zeltran {
namespace {

using test::Answers;
using test::replaced;
using test::Session;

// What to type: answers, and single keys for the waits for any key.
struct Typed {
    std::vector<std::string> steps;  // an answer, or "\x01" + keys for a wait
    Typed& answers(const Answers& a) {
        for (const std::string& s : a) steps.push_back(s);
        return *this;
    }
    Typed& key() {
        steps.push_back("\x01 ");
        return *this;
    }
};

// A card typed through the journaled run, as the program runs it.
struct TypedCard {
    std::string journal;
    std::map<std::string, std::string> files;
    std::string paper;
    std::optional<RunEnd> end;
    std::string lastScreen;
};

void script(Session& s, const Typed& typed) {
    for (const std::string& step : typed.steps) {
        if (step.starts_with('\x01'))
            s.keys.type(step.substr(1));
        else
            s.answer(step);
    }
}

std::optional<RunEnd> runToEnd(JournaledRun& run) {
    try {
        return run.run();
    } catch (const test::ScriptEnded&) {
        return std::nullopt;
    }
}

TypedCard typeCard(const Typed& typed, const std::function<void(Session&)>& faults = {}) {
    Session s;
    if (faults) faults(s);
    scripted::JournalText store;
    store.append(journalHeader());
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");  // the title screen's key
    script(s, typed);
    TypedCard card;
    card.end = runToEnd(run);
    card.journal = store.text;
    card.files = s.files.files;
    card.paper = s.printer.paper;
    card.lastScreen = run.console().screen().toText();
    return card;
}

struct Batch {
    int status;
    std::string out;
    std::string err;
};

Batch batch(BatchKind kind, const std::string& journal) {
    Batch b;
    scripted::FakeSettingsFile settings;
    b.status = writeBatch(
        kind, "card.journal", journal, settings, [&](std::string_view t) { b.out += t; },
        [&](std::string_view t) { b.err += t; });
    return b;
}

// Race 3 of two horses, saved; then the farewell, or race 4 of one horse,
// saved too.
Answers firstRace(bool another, const std::string& finishTotal = "18") {
    Answers a = {"belmont", "06/15/94", "3", "3"};
    Answers horses = test::raceHorses(2);
    horses[4] = finishTotal;  // the first horse's finish total
    test::add(a, horses);
    test::add(a, {"n", "y", "card", another ? "y" : "n"});
    return a;
}

Answers twoRaces(const std::string& finishTotal = "18") {
    Answers a = firstRace(true, finishTotal);
    test::add(a, {"4", "10"});
    test::add(a, test::raceHorses(1));
    test::add(a, {"n", "y", "card", "n"});
    return a;
}

TEST(JournalReplay, TheReportOfAJournalIsTheResultsFileOfTheCardAsTyped) {
    const TypedCard card = typeCard(Typed().answers(twoRaces()));
    ASSERT_EQ(card.end, RunEnd::farewell);
    ASSERT_EQ(card.files.count("card.zel"), 1u);
    const Batch report = batch(BatchKind::report, card.journal);
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.err, "");
    EXPECT_EQ(report.out, card.files.at("card.zel"));

    // Keys declared at the questions, readable in the journal.
    EXPECT_NE(card.journal.find("\ntrack: belmont\nrace-date: 06/15/94\nrace-number: 3\nrace-length: 3\n"
                                "name: Lantern\nraces-used: 5\nfield-horses: 45\nsecond-call-total: 20\n"),
              std::string::npos)
        << card.journal;
}

TEST(JournalReplay, RefusedAnswersAndDeviceFaultsAreReplayedOnTheSamePath) {
    // A refused number, a hard copy that needs attention once, a save that
    // meets a disk problem once: each changes the questions that follow.
    Answers a = {"belmont", "06/15/94", "3", "3"};
    Answers horse = test::horseFromRecentRace("Router");
    horse.insert(horse.begin() + 1, "five");  // races-used refused, asked again
    test::add(a, horse);
    test::add(a, {"n", "y"});
    Typed typed;
    typed.answers(a).key().answers({"y", "card"}).key().answers({"card", "n"});
    const TypedCard card = typeCard(typed, [](Session& s) {
        s.printer.failAt(3, 25);
        s.files.failNext(61);
    });
    ASSERT_EQ(card.end, RunEnd::farewell) << card.lastScreen;
    EXPECT_NE(card.journal.find("name: Router\nraces-used: five\nraces-used: 6\n"), std::string::npos);
    EXPECT_NE(card.journal.find("hard-copy: y\nprinter-fault: 25\nprinted: y\nsave-file: y\nfile-name: card\n"
                                "file-fault: 61\nfile-name: card\nsaved: y\nanother-race: n\n"),
              std::string::npos)
        << card.journal;

    const Batch report = batch(BatchKind::report, card.journal);
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, card.files.at("card.zel"));
}

TEST(JournalReplay, AnAnswerEditedByHandGivesTheReportOfTheEditedCard) {
    const TypedCard original = typeCard(Typed().answers(twoRaces("18")));
    const TypedCard retyped = typeCard(Typed().answers(twoRaces("11")));
    const std::string edited = replaced(original.journal, "second-call-total: 20\nfinish-total: 18\n",
                                        "second-call-total: 20\n"
                                        "# was 18, a typo\n"
                                        "finish-total:   11  \n");
    const Batch report = batch(BatchKind::report, edited);
    EXPECT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, retyped.files.at("card.zel"));
    EXPECT_NE(report.out, original.files.at("card.zel"));
}

TEST(JournalReplay, CsvHasAHeaderAndOneRowPerRatedHorse) {
    const TypedCard card = typeCard(Typed().answers(twoRaces()));
    const Batch csv = batch(BatchKind::csv, card.journal);
    EXPECT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < csv.out.size();) {
        const std::size_t end = csv.out.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        rows.push_back(csv.out.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(rows.size(), 4u) << csv.out;
    EXPECT_EQ(rows[0],
              "track,date,race,length,horse,name,ESI,FSI,AvgClass,PCR,PCR bracketed,Rec,RL,Str,Ability Time,"
              "Ability Time seconds,Ability Time bracketed,comments");
    EXPECT_TRUE(rows[1].starts_with("BELMONT,06/15/94,3,5-1/2 furlongs,1,LANTERN,")) << rows[1];
    EXPECT_TRUE(rows[2].starts_with("BELMONT,06/15/94,3,5-1/2 furlongs,2,ROUTER,")) << rows[2];
    EXPECT_TRUE(rows[3].starts_with("BELMONT,06/15/94,4,1-1/16 miles,1,LANTERN,")) << rows[3];

    // A journal that ends before a race was rated: the header alone.
    const Batch none = batch(BatchKind::csv, card.journal.substr(0, card.journal.find("name: ")));
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, rows[0] + "\r\n");
}

TEST(JournalReplay, AJournalThatDoesNotFitStopsWithOneMessageAfterTheRacesBeforeIt) {
    const TypedCard card = typeCard(Typed().answers(twoRaces()));
    const std::string& journal = card.journal;
    // Race 3's report as a results file holds it.
    const std::string race3 = typeCard(Typed().answers(firstRace(false))).files.at("card.zel");
    const std::size_t secondRace = journal.find("race-number: 4\n");
    ASSERT_NE(secondRace, std::string::npos);
    const int lineOfSecondRace =
        1 + static_cast<int>(std::count(journal.begin(), journal.begin() + static_cast<long>(secondRace), '\n'));
    const std::string at = "zeltran: card.journal: line " + std::to_string(lineOfSecondRace);
    struct Case {
        std::string name;
        std::string text;
        std::string err;
        bool firstRaceReported;
    };
    const Case cases[] = {
        {"AnotherQuestionsKey", replaced(journal, "race-number: 4\n", "name: 4\n"),
         at + ": expected an answer to the question \"race-number\", found \"name\"\n", true},
        {"NoKey", replaced(journal, "race-number: 4\n", "race number 4\n"),
         at + " does not start with a question key and a colon (\"key: answer\"); expected an answer to the "
              "question \"race-number\"\n",
         true},
        {"Binary", replaced(journal, "race-number: 4\n", std::string("race-number: \0\x04\n", 16)),
         at + " holds a byte that is not text; expected an answer to the question \"race-number\"\n", true},
        {"CutShort", journal.substr(0, secondRace + 13),
         at + " is cut short: the file ends inside it; expected an answer to the question \"race-number\"\n", true},
        {"UnknownFormat", replaced(journal, "zeltran card journal 1", "zeltran card journal 7"),
         "zeltran: card.journal: line 1 names a version of the card journal this program does not read; expected "
         "an answer to the question \"track\"\n",
         false},
        {"NotAJournal", "Dear diary,\n",
         "zeltran: card.journal: line 1 is not the first line of a card journal (\"zeltran card journal 2\"); "
         "expected an answer to the question \"track\"\n",
         false},
    };
    for (const Case& c : cases) {
        for (const BatchKind kind : {BatchKind::report, BatchKind::csv}) {
            const Batch b = batch(kind, c.text);
            EXPECT_EQ(b.status, 1) << c.name;
            EXPECT_EQ(b.err, c.err) << c.name;
            if (kind == BatchKind::report) EXPECT_EQ(b.out, c.firstRaceReported ? race3 : "") << c.name;
            // A journal refused before any race gets no header row either.
            else if (c.firstRaceReported)
                EXPECT_EQ(std::count(b.out.begin(), b.out.end(), '\n'), 3) << c.name;
            else
                EXPECT_EQ(b.out, "") << c.name;
        }
    }
}

TEST(JournalReplay, AJournalOfAStoppedRunReportsItsFinishedRaces) {
    const TypedCard card = typeCard(Typed().answers(twoRaces()));
    const std::size_t cut = card.journal.find("name: Lantern\n", card.journal.find("race-number: 4\n"));
    const Batch report = batch(BatchKind::report, card.journal.substr(0, cut));
    EXPECT_EQ(report.status, 0);
    EXPECT_EQ(report.out, typeCard(Typed().answers(firstRace(false))).files.at("card.zel"));
    EXPECT_NE(report.err.find("the journal ends before the question \"name\""), std::string::npos) << report.err;
}

// The first run types `first` and stops; the resumed run replays its
// journal and the user types `rest`.
struct Resumed {
    TypedCard first;
    ResumePlan plan;
    std::string shownAtResume;  // the first screen drawn after the replay
    std::vector<std::string> notice;
    TypedCard card;
};

Resumed resume(const Typed& first, const Typed& rest) {
    Resumed r;
    r.first = typeCard(first);
    const JournalRead read = readJournal(r.first.journal);
    Session s;
    r.plan = planResume(read, r.first.journal, s.settingsFile);
    scripted::JournalText store;
    store.text = r.first.journal;
    if (r.plan.stop && r.plan.stop->cut) store.text = store.text.substr(0, *r.plan.stop->cut) + r.plan.tail;
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store, read,
                     r.plan.replayLimit);
    run.setResumeNotice(r.plan.notice);
    script(s, rest);
    r.card.end = runToEnd(run);
    r.card.journal = store.text;
    r.card.files = s.files.files;
    r.card.paper = s.printer.paper;
    const std::vector<Screen>& frames = s.display.frames();
    const std::size_t dialogue = r.plan.notice.empty() ? 0 : 1;
    if (frames.size() > dialogue) r.shownAtResume = frames[dialogue].toText();
    if (!r.plan.notice.empty() && !frames.empty()) r.notice.push_back(frames[0].toText());
    return r;
}

TEST(JournalResume, GoesOnAtTheSameQuestionWithTheSameScreenAndTheSameResults) {
    const Answers whole = twoRaces();
    const TypedCard uninterrupted = typeCard(Typed().answers(whole));
    // Stopped in the middle of the second horse's answers of race 3.
    for (const std::size_t stop : {std::size_t{45}, std::size_t{4}, std::size_t{0}}) {
        const Answers first(whole.begin(), whole.begin() + static_cast<long>(stop));
        const Answers rest(whole.begin() + static_cast<long>(stop), whole.end());
        const Resumed r = resume(Typed().answers(first), Typed().answers(rest));
        EXPECT_FALSE(r.plan.stop) << stop;
        EXPECT_TRUE(r.plan.notice.empty()) << stop;
        EXPECT_EQ(r.shownAtResume, r.first.lastScreen) << stop;
        ASSERT_EQ(r.card.end, RunEnd::farewell) << stop;
        EXPECT_EQ(r.card.files, uninterrupted.files) << stop;
        EXPECT_EQ(r.card.journal, uninterrupted.journal) << stop;
    }
}

TEST(JournalResume, SavingAndPrintingInTheJournalAreNotRepeated) {
    Answers whole = twoRaces();
    const std::size_t afterFirstSave =
        static_cast<std::size_t>(std::find(whole.begin(), whole.end(), "card") - whole.begin() + 1);
    const Answers first(whole.begin(), whole.begin() + static_cast<long>(afterFirstSave));
    const Answers rest(whole.begin() + static_cast<long>(afterFirstSave), whole.end());
    const Resumed r = resume(Typed().answers(first), Typed().answers(rest));
    ASSERT_EQ(r.card.end, RunEnd::farewell);
    // Only race 4 is saved by the resumed run; race 3 went into the file before.
    EXPECT_EQ(r.first.files.at("card.zel") + r.card.files.at("card.zel"),
              typeCard(Typed().answers(whole)).files.at("card.zel"));
}

TEST(JournalResume, AfterTheGeneralFailureTheAnswerThatCausedItIsAskedAgain) {
    // As many horses as races: the ESI divides by zero once confirmed.
    const Answers broke = {"belmont", "06/15/94", "3", "3", "Broke", "5", "5", "1", "1", "0", "0", "y"};
    // Told no, the totals are asked again: the race goes on with other ones.
    Answers rest = test::horseFromOtherRace("Broke");
    rest.front() = "n";
    test::add(rest, {"n", "n", "n", "n"});
    const Resumed r = resume(Typed().answers(broke), Typed().answers(rest));
    EXPECT_EQ(r.first.end, RunEnd::generalFailure);
    ASSERT_TRUE(r.plan.stop);
    EXPECT_EQ(r.plan.stop->kind, ReplayEnd::Kind::held);
    EXPECT_EQ(r.plan.stop->expected, "totals-correct");
    EXPECT_NE(r.shownAtResume.find("Is all of this information correct (y/n)?"), std::string::npos) << r.shownAtResume;
    EXPECT_NE(r.notice.at(0).find("of the journal ended the run with the general failure."), std::string::npos);
    EXPECT_EQ(r.card.end, RunEnd::farewell);
    // The answer that caused it stays in the journal as a note.
    EXPECT_NE(r.card.journal.find("lower-class-points: 0\n# Not replayed on resuming: line 15: not replayed; the "
                                  "question \"totals-correct\" is asked again\n# totals-correct: y\n"
                                  "totals-correct: n\nraces-used: 5\n"),
              std::string::npos)
        << r.card.journal;
    EXPECT_FALSE(readJournal(r.card.journal).stop);
}

// The replays are counted in the test builds only (ZELTRAN_TEST_SEAMS).
#ifdef ZELTRAN_TEST_SEAMS
// A resume replays its journal once before the terminal: the plan is made
// from that one replay, and where a replay held at the limit would stop is
// read from it, not found by a second replay.
TEST(JournalResume, ThePlanReplaysTheJournalOnce) {
    const Answers whole = twoRaces();
    const Answers broke = {"belmont", "06/15/94", "3", "3", "Broke", "5", "5", "1", "1", "0", "0", "y"};
    const std::string typed = typeCard(Typed().answers(Answers(whole.begin(), whole.begin() + 45))).journal;
    const std::string failed = typeCard(Typed().answers(broke)).journal;
    const struct {
        const char* what;
        std::string journal;
    } cases[] = {
        {"stopped inside a race", typed},
        {"ended by the general failure", failed},
        {"with a line that does not fit", replaced(typed, "second-call-total: 20\n", "second-call-total 20\n")},
        {"finished", typeCard(Typed().answers(whole)).journal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        const JournalRead read = readJournal(c.journal);
        const std::size_t before = journalReplaysMade();
        const ResumePlan plan = planResume(read, c.journal, s.settingsFile);
        EXPECT_EQ(journalReplaysMade() - before, 1u);

        // Given that replay, it replays nothing, and plans the same.
        const ReplayRun replay = replayJournal(read, s.settingsFile);
        const std::size_t given = journalReplaysMade();
        const ResumePlan again = planResume(read, c.journal, s.settingsFile, replay);
        EXPECT_EQ(journalReplaysMade(), given);
        EXPECT_EQ(again.finished, plan.finished);
        EXPECT_EQ(again.replayLimit, plan.replayLimit);
        EXPECT_EQ(again.notice, plan.notice);
        EXPECT_EQ(again.tail, plan.tail);
        EXPECT_EQ(again.stop.has_value(), plan.stop.has_value());

        // Where it stops is where a replay held at its limit does.
        if (plan.replayLimit != SIZE_MAX) {
            const std::optional<ReplayEnd> held = replayJournal(read, s.settingsFile, {}, plan.replayLimit).end;
            ASSERT_TRUE(held && plan.stop);
            EXPECT_EQ(plan.stop->kind, held->kind);
            EXPECT_EQ(plan.stop->line, held->line);
            EXPECT_EQ(plan.stop->expected, held->expected);
            EXPECT_EQ(plan.stop->cut, held->cut);
            EXPECT_EQ(plan.stop->found, held->found);
            EXPECT_FALSE(plan.stop->refused);
            EXPECT_FALSE(held->refused);
        }
    }
}
#endif

TEST(JournalResume, ABadLineStopsTheReplayWithANoticeAndTheUserGoesOnFromThere) {
    const Answers whole = twoRaces();
    const Answers first(whole.begin(), whole.begin() + 10);
    TypedCard typed = typeCard(Typed().answers(first));
    const std::string edited = replaced(typed.journal, "second-call-total: 20\n", "second-call-total 20\n");

    Session s;
    scripted::JournalText store;
    const JournalRead read = readJournal(edited);
    const ResumePlan plan = planResume(read, edited, s.settingsFile);
    ASSERT_TRUE(plan.stop);
    EXPECT_EQ(plan.stop->kind, ReplayEnd::Kind::badLine);
    store.text = edited.substr(0, *plan.stop->cut) + plan.tail;
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store, read,
                     plan.replayLimit);
    run.setResumeNotice(plan.notice);
    script(s, Typed().answers(Answers(whole.begin() + 7, whole.end())));
    EXPECT_EQ(runToEnd(run), RunEnd::farewell);
    ASSERT_FALSE(s.display.frames().empty());
    const std::string notice = s.display.frames().front().toText();
    EXPECT_NE(notice.find("The journal is replayed up to line 11:"), std::string::npos) << notice;
    EXPECT_NE(notice.find("expected an answer to the question \"second-call-total\""), std::string::npos) << notice;
    EXPECT_EQ(s.files.files, typeCard(Typed().answers(whole)).files);
    // The bad line and the ones after it are notes now; the journal reads to its end.
    EXPECT_NE(store.text.find("# second-call-total 20\n# finish-total: 18\n"), std::string::npos) << store.text;
    EXPECT_FALSE(readJournal(store.text).stop);
}

// A race up to its results, then printed and saved, then the farewell;
// `faults` of the printer and the file each take a key.
Answers raceToResults() {
    Answers a = {"belmont", "06/15/94", "5", "3"};
    test::add(a, test::raceHorses(2));
    return a;
}
Typed printedAndSaved(int printerFaults = 0, int fileFaults = 0) {
    Typed typed;
    typed.answers(raceToResults()).answers({"y"});
    for (int i = 0; i < printerFaults; ++i) typed.key();
    typed.answers({"y", "card"});
    for (int i = 0; i < fileFaults; ++i) typed.key().answers({"card"});
    typed.answers({"n"});
    return typed;
}

// The journal up to and including the first `line`, as a run stopped just
// after writing it left it.
std::string upTo(const std::string& journal, const std::string& line) {
    const std::size_t at = journal.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    return journal.substr(0, at == std::string::npos ? 0 : at + line.size());
}

// The journal as an older run wrote it: no line for a deed that finished.
// A note stands in its place, so that the other lines keep their numbers.
std::string withoutFinishedLines(std::string journal) {
    for (const std::string line : {"\nprinted: y\n", "\nsaved: y\n"}) {
        for (std::size_t at; (at = journal.find(line)) != std::string::npos;) journal.insert(at + 1, "# ");
    }
    return journal;
}

// A run resumed from a journal text, with the results files as the stopped
// run left them; `devices` makes the live devices fail.
struct ResumedText {
    TypedCard card;
    std::vector<Screen> frames;
};

ResumedText resumeText(const std::string& journal, const std::map<std::string, std::string>& files, const Typed& rest,
                       const std::function<void(Session&)>& devices = {}) {
    Session s;
    if (devices) devices(s);
    s.files.files = files;
    const JournalRead read = readJournal(journal);
    const ResumePlan plan = planResume(read, journal, s.settingsFile);
    EXPECT_FALSE(plan.stop);
    EXPECT_FALSE(plan.finished);
    scripted::JournalText store;
    store.text = journal;
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store, read,
                     plan.replayLimit);
    script(s, rest);
    ResumedText r;
    r.card.end = runToEnd(run);
    r.card.journal = store.text;
    r.card.files = s.files.files;
    r.card.paper = s.printer.paper;
    r.card.lastScreen = run.console().screen().toText();
    r.frames = s.display.frames();
    return r;
}

TEST(JournalResume, ASaveTheJournalEndsInsideIsMadeUnlessTheFileEndsWithIt) {
    const TypedCard whole = typeCard(printedAndSaved());
    ASSERT_EQ(whole.end, RunEnd::farewell);
    EXPECT_NE(whole.journal.find("file-name: card\nsaved: y\nanother-race: n\n"), std::string::npos) << whole.journal;
    const std::string report = whole.files.at("card.zel");
    const std::string other = typeCard(Typed().answers(firstRace(false))).files.at("card.zel");
    // Stopped with the save under way: waiting for the file's lock, or
    // with the report written and its line not yet.
    const std::string stopped = upTo(whole.journal, "file-name: card\n");
    const struct {
        const char* name;
        std::string before;  // card.zel as the stopped run left it; empty: none
        std::string after;
    } cases[] = {
        {"not saved", "", report},
        {"saved", report, report},
        {"saved after another run's report", other + report, other + report},
        {"not saved after another report", other, other + report},
        // The file's end is all there is to tell by.
        {"another report after an earlier save", report + other, report + other + report},
    };
    for (const auto& c : cases) {
        std::map<std::string, std::string> files;
        if (!c.before.empty()) files["card.zel"] = c.before;
        for (const std::string& journal : {stopped, withoutFinishedLines(stopped)}) {
            const ResumedText r = resumeText(journal, files, Typed().answers({"n"}));
            EXPECT_EQ(r.card.end, RunEnd::farewell) << c.name;
            EXPECT_EQ(r.card.files.at("card.zel"), c.after) << c.name;
            EXPECT_EQ(r.card.journal, journal + "saved: y\nanother-race: n\n") << c.name;
            // The screen comes up before the save, which may wait for the file.
            ASSERT_FALSE(r.frames.empty());
            EXPECT_NE(r.frames.front().toText().find("What file name do you want to use? card"), std::string::npos)
                << r.frames.front().toText();
        }
    }
}

TEST(JournalResume, ASaveThatFailsOnResumingGoesThroughTheFileFaults) {
    const TypedCard whole = typeCard(printedAndSaved());
    // The other run still holds the file: a disk fault, then the name again.
    const std::string stopped = upTo(whole.journal, "file-name: card\n");
    const ResumedText r = resumeText(stopped, {}, Typed().key().answers({"card", "n"}),
                                     [](Session& s) { s.files.failNext(deviceIoError); });
    EXPECT_EQ(r.card.end, RunEnd::farewell) << r.card.lastScreen;
    EXPECT_EQ(r.card.files.at("card.zel"), whole.files.at("card.zel"));
    EXPECT_EQ(r.card.journal, stopped + "file-fault: 57\nfile-name: card\nsaved: y\nanother-race: n\n");
    EXPECT_EQ(batch(BatchKind::report, r.card.journal).out, whole.files.at("card.zel"));
}

TEST(JournalResume, AHardCopyTheJournalEndsInsideIsOfferedAgainWithOneQuestion) {
    const TypedCard whole = typeCard(printedAndSaved());
    const TypedCard faulted = typeCard(printedAndSaved(1), [](Session& s) { s.printer.failAt(3, deviceFault); });
    ASSERT_EQ(faulted.end, RunEnd::farewell) << faulted.lastScreen;
    const std::string question = "The hard copy may not have printed.  Print it again (y/n)?";
    const std::string saved = "save-file: y\nfile-name: card\nsaved: y\nanother-race: n\n";
    const Answers saving = {"y", "card", "n"};
    const struct {
        const char* name;
        std::string journal;  // as the stopped run left it
        Answers rest;
        bool asked;
        bool printed;
        std::string added;  // to the journal by the resumed run
    } cases[] = {
        {"during the request, printed again",
         upTo(whole.journal, "hard-copy: y\n"),
         {"y", "y", "card", "n"},
         true,
         true,
         "print-again: y\nprinted: y\n" + saved},
        {"during the request, not again",
         upTo(whole.journal, "hard-copy: y\n"),
         {"n", "y", "card", "n"},
         true,
         false,
         "print-again: n\n" + saved},
        {"during the request, Enter alone",
         upTo(whole.journal, "hard-copy: y\n"),
         {"", "y", "card", "n"},
         true,
         false,
         "print-again: \"\"\n" + saved},
        {"at the key after a printer fault",
         upTo(faulted.journal, "printer-fault: 25\n"),
         {"y", "y", "card", "n"},
         true,
         true,
         "print-again: y\nprinted: y\n" + saved},
        {"printing it again on resuming",
         upTo(whole.journal, "hard-copy: y\n") + "print-again: y\n",
         {"y", "y", "card", "n"},
         true,
         true,
         "print-again: y\nprinted: y\n" + saved},
        {"once it was printed", upTo(whole.journal, "printed: y\n"), saving, false, false, saved},
        {"an older journal that went on",
         withoutFinishedLines(upTo(whole.journal, "save-file: y\n")),
         {"card", "n"},
         false,
         false,
         "file-name: card\nsaved: y\nanother-race: n\n"},
    };
    for (const auto& c : cases) {
        const ResumedText r = resumeText(c.journal, {}, Typed().answers(c.rest));
        EXPECT_EQ(r.card.end, RunEnd::farewell) << c.name << '\n' << r.card.lastScreen;
        ASSERT_FALSE(r.frames.empty());
        EXPECT_EQ(r.frames.front().toText().find(question) != std::string::npos, c.asked) << c.name << '\n'
                                                                                          << r.frames.front().toText();
        EXPECT_EQ(r.card.paper, c.printed ? whole.paper : "") << c.name;
        EXPECT_EQ(r.card.journal, c.journal + c.added) << c.name;
        EXPECT_EQ(batch(BatchKind::report, r.card.journal).out, whole.files.at("card.zel")) << c.name;
    }
}

TEST(JournalReplay, TheBatchModesReadJournalsWithAndWithoutTheFinishedLinesAlike) {
    const TypedCard whole = typeCard(printedAndSaved());
    const TypedCard faulted = typeCard(printedAndSaved(1, 1), [](Session& s) {
        s.printer.failAt(3, outOfPaper);
        s.files.failNext(diskFull);
    });
    ASSERT_EQ(faulted.end, RunEnd::farewell) << faulted.lastScreen;
    const ResumedText reprinted =
        resumeText(upTo(whole.journal, "hard-copy: y\n"), {}, Typed().answers({"y", "y", "card", "n"}));
    const std::string journals[] = {
        whole.journal,
        faulted.journal,
        reprinted.card.journal,
        // Stopped at the save question, inside the save.
        upTo(whole.journal, "save-file: y\n"),
        upTo(whole.journal, "file-name: card\n"),
    };
    for (const std::string& journal : journals) {
        ASSERT_NE(journal, withoutFinishedLines(journal));
        for (const BatchKind kind : {BatchKind::report, BatchKind::csv, BatchKind::explain}) {
            const Batch with = batch(kind, journal);
            const Batch without = batch(kind, withoutFinishedLines(journal));
            EXPECT_EQ(with.status, 0) << with.err;
            EXPECT_EQ(with.status, without.status);
            EXPECT_EQ(with.out, without.out);
            EXPECT_EQ(with.err, without.err) << journal;
        }
    }
    // A journal stopped inside the save goes on, in a batch, as if it was made.
    EXPECT_EQ(batch(BatchKind::report, upTo(whole.journal, "file-name: card\n")).err,
              "zeltran: card.journal: line " +
                  std::to_string(std::count(whole.journal.begin(), whole.journal.end(), '\n') - 1) +
                  ": the journal ends before the question \"another-race\"\n");
}

// A store whose appends start failing at the given one, as a disk fills.
class FillingStore : public JournalStore {
public:
    explicit FillingStore(int fitting) : fitting_(fitting) {}
    void append(std::string_view lines) override {
        if (fitting_-- > 0) text += lines;
    }
    bool stopped() const override { return fitting_ < 0; }
    std::string text;

private:
    int fitting_;
};

TEST(JournalStop, IsSaidOnceOnTheQuestionRowAndTheRunGoesOnAsWithoutIt) {
    const Answers whole = twoRaces();
    Session s;
    // The header, the track and the date fit; the race number does not.
    FillingStore store(3);
    store.append(journalHeader());
    JournaledRun run(Devices{s.display, s.keys, s.clock, s.printer, s.files, s.settingsFile}, &store);
    s.keys.type(" ");
    script(s, Typed().answers(whole));
    EXPECT_EQ(runToEnd(run), RunEnd::farewell);
    EXPECT_EQ(store.text, journalHeader() + "track: belmont\nrace-date: 06/15/94\n");

    const std::string notice(JournaledRun::journalStoppedNotice);
    const std::vector<Screen>& frames = s.display.frames();
    int shown = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        for (int r = 1; r <= Screen::rows; ++r) {
            if (!frames[i].rowText(r).starts_with(notice) || frames[i - 1].rowText(r).starts_with(notice)) continue;
            ++shown;
            // Over the question just answered, and nothing else changed.
            EXPECT_TRUE(frames[i - 1].rowText(r).find("Race number being handicapped?") != std::string::npos)
                << frames[i - 1].toText();
            for (int other = 1; other <= Screen::rows; ++other) {
                if (other != r) {
                    EXPECT_EQ(frames[i].rowText(other), frames[i - 1].rowText(other)) << other;
                }
            }
        }
    }
    EXPECT_EQ(shown, 1);
    // Everything else as the same answers give with a journal that holds.
    const TypedCard kept = typeCard(Typed().answers(whole));
    EXPECT_EQ(s.files.files, kept.files);
    EXPECT_EQ(run.console().screen().toText(), kept.lastScreen);
}

}  // namespace
}  // namespace zeltran
