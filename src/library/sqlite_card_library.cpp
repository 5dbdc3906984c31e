#include "library/sqlite_card_library.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "library/library_faults.hpp"
#include "library/library_schema.hpp"
#include "library/sqlite_db.hpp"
#include "platform/model_cache_files.hpp"

namespace zeltran {
namespace {

// Long enough for another run's transaction of one race, or a whole
// results import, to end.
constexpr int busyTimeoutMs = 10000;

std::int64_t pragmaValue(SqliteDb& db, const std::string& pragma) {
    Statement statement(db, "PRAGMA " + pragma);
    return statement.step() ? statement.integer(pragma) : 0;
}

// A new file gets mode 0600 here; SQLite would create it by the umask. A
// symbolic link to no file is followed to the file it names, as SQLite
// follows it: O_EXCL would refuse the link and leave the file to SQLite. A
// file made meanwhile by another run is only opened and closed.
void createPrivately(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd >= 0) ::close(fd);
}

// What stands at the path, when it is no plain file: SQLite would open a
// device or a pipe as a library, and make its -journal beside it.
std::optional<std::string_view> notAFileKind(mode_t mode) {
    if (S_ISREG(mode)) return std::nullopt;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

bool writable(const std::filesystem::path& path) { return ::access(path.c_str(), W_OK) == 0; }

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : ".";
}

// How a reader opens the file, so that it changes nothing in it and leaves
// nothing beside it:
// - with a -wal beside it, read-only: whether or not the -wal belongs to the
//   file, a reader never checkpoints it into the file;
// - one nothing can write (a read-only file, file system or folder, where no
//   -wal can be made) is immutable: SQLite needs no other file for it;
// - one that can be written, and nobody has open to write (no -wal), through
//   a connection that may write: SQLite takes away the -wal and -shm it
//   makes when the last connection closes, which a read-only one cannot do.
//   Nothing was in a -wal before it came, so nothing it checkpoints can be
//   another file's.
SqliteDb::Access readAccess(const std::filesystem::path& path) {
    struct stat wal {};
    if (::lstat((path.string() + "-wal").c_str(), &wal) == 0) return SqliteDb::Access::readOnly;
    return writable(path) && writable(folderOf(path)) ? SqliteDb::Access::existing : SqliteDb::Access::immutable;
}

// Whether the file system gives the locks SQLite shares a file with, asked
// through SQLite's own fcntl. Asking takes no lock, and the descriptor
// holds none, so closing it drops no lock of another connection.
bool locksWork(const std::filesystem::path& path) {
    using Fcntl = int (*)(int, int, ...);
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    sqlite3_syscall_ptr call = vfs != nullptr && vfs->iVersion >= 3 && vfs->xGetSystemCall != nullptr
                                   ? vfs->xGetSystemCall(vfs, "fcntl")
                                   : nullptr;
    const auto fcntlOf = call != nullptr ? reinterpret_cast<Fcntl>(call) : static_cast<Fcntl>(::fcntl);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return true;  // SQLite says why it cannot open it
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do result = fcntlOf(fd, F_OFD_GETLK, &lock);
    while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    return result == 0 || (error != ENOLCK && error != EOPNOTSUPP && error != ENOSYS);
}

// The file's pages in a library in memory, copied in one read.
std::unique_ptr<SqliteDb> copiedInMemory(SqliteDb& file) {
    auto copy = std::make_unique<SqliteDb>(":memory:", SqliteDb::Access::readWrite);
    sqlite3_backup* backup = sqlite3_backup_init(copy->handle(), "main", file.handle(), "main");
    if (backup == nullptr) copy->check(sqlite3_errcode(copy->handle()));
    const int stepped = sqlite3_backup_step(backup, -1);
    copy->check(sqlite3_backup_finish(backup));
    if (stepped != SQLITE_DONE) throw SqliteError(stepped, sqlite3_errstr(stepped));
    return copy;
}

// A single as the shortest decimal that reads back as it (0.4, not
// 0.400000005960464), so that the file reads plainly in SQL too.
double plainReal(float value) {
    char text[32];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    if (error != std::errc()) return value;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return static_cast<float>(shortest) == value ? shortest : static_cast<double>(value);
}

// Runs that meet a new file together each turn it to WAL. SQLite refuses
// the one that would wait for the other in a deadlock at once, without
// its busy timeout, so that one sleeps a moment and tries again.
void useWal(SqliteDb& db) {
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(busyTimeoutMs);
    for (milliseconds pause(1);; pause = std::min(pause * 2, milliseconds(100))) {
        try {
            Statement(db, "PRAGMA journal_mode = WAL").run();
            return;
        } catch (const SqliteError& error) {
            if (error.primary() != SQLITE_BUSY || steady_clock::now() >= deadline) throw;
        }
        std::this_thread::sleep_for(pause);
    }
}

template <typename Mark>
Mark markOf(std::string_view text) {
    for (const Mark mark : {Mark::plus, Mark::neutral, Mark::minus}) {
        if (markText(mark) == text) return mark;
    }
    if constexpr (std::is_same_v<Mark, Rec>) {
        if (markText(Rec::fitAfterLayoff) == text) return Rec::fitAfterLayoff;
    } else {
        if (markText(ShapeMark::longLayoff) == text) return ShapeMark::longLayoff;
    }
    return Mark::unrated;
}

// The statements of storing races, prepared once for a whole batch. A race
// stored as it is already changes no row: its stored_at stays, and a
// journal imported again leaves the library as it was.
class RaceWriter {
public:
    explicit RaceWriter(SqliteDb& db)
        : db_(db),
          insertRace_(db,
                      "INSERT INTO races (track, race_day, race_number, date_text, distance_code, furlongs,"
                      " distance_text, journal, first_line, last_line, stored_at)"
                      " VALUES (:track, :raceDay, :raceNumber, :dateText, :distanceCode, :furlongs, :distanceText,"
                      " :journal, :firstLine, :lastLine, :storedAt)"),
          updateRace_(db,
                      "UPDATE races SET date_text = :dateText, distance_code = :distanceCode, furlongs = :furlongs,"
                      " distance_text = :distanceText, journal = :journal, first_line = :firstLine,"
                      " last_line = :lastLine WHERE id = :id AND"
                      " (date_text, distance_code, furlongs, distance_text, journal, first_line, last_line)"
                      " IS NOT (:dateText, :distanceCode, :furlongs, :distanceText, :journal, :firstLine, :lastLine)"),
          storedAt_(db, "UPDATE races SET stored_at = :storedAt WHERE id = :id"),
          putHorse_(db,
                    "INSERT INTO horses (race_id, entry, name, esi, fsi, avg_class, pcr, pcr_bracketed, rec, rl, str,"
                    " ability_time, ability_seconds, ability_bracketed, comments, morning_line)"
                    " VALUES (:raceId, :entry, :name, :esi, :fsi, :avgClass, :pcr, :pcrBracketed, :rec, :rl, :str,"
                    " :abilityTime, :abilitySeconds, :abilityBracketed, :comments, :morningLine)"
                    " ON CONFLICT (race_id, entry) DO UPDATE SET name = excluded.name, esi = excluded.esi,"
                    " fsi = excluded.fsi, avg_class = excluded.avg_class, pcr = excluded.pcr,"
                    " pcr_bracketed = excluded.pcr_bracketed, rec = excluded.rec, rl = excluded.rl,"
                    " str = excluded.str, ability_time = excluded.ability_time,"
                    " ability_seconds = excluded.ability_seconds, ability_bracketed = excluded.ability_bracketed,"
                    " comments = excluded.comments, morning_line = excluded.morning_line"
                    " WHERE (horses.name, horses.esi, horses.fsi, horses.avg_class, horses.pcr,"
                    " horses.pcr_bracketed, horses.rec, horses.rl, horses.str, horses.ability_time,"
                    " horses.ability_seconds, horses.ability_bracketed, horses.comments, horses.morning_line)"
                    " IS NOT (excluded.name, excluded.esi, excluded.fsi, excluded.avg_class, excluded.pcr,"
                    " excluded.pcr_bracketed, excluded.rec, excluded.rl, excluded.str, excluded.ability_time,"
                    " excluded.ability_seconds, excluded.ability_bracketed, excluded.comments,"
                    " excluded.morning_line)"),
          dropHorses_(db, "DELETE FROM horses WHERE race_id = :raceId AND entry > :entries"),
          resultNames_(db, "SELECT name, twin FROM results WHERE race_id = :raceId ORDER BY name, twin"),
          namesIn_(db, "SELECT name FROM horses WHERE race_id = :raceId ORDER BY entry"),
          rename_(db,
                  "UPDATE OR IGNORE results SET name = :newName, twin = :newTwin"
                  " WHERE race_id = :raceId AND name = :name AND twin = :twin") {}

    Stored store(std::int64_t id, const LibraryRace& race) {
        const std::int64_t changesBefore = db_.totalChanges();
        updateRace_.bind(":dateText", race.card.dateText).bind(":distanceCode", race.card.distanceCode);
        updateRace_.bind(":furlongs", plainReal(race.card.furlongs)).bind(":distanceText", race.card.distanceText);
        updateRace_.bind(":journal", race.journal).bind(":firstLine", race.firstLine);
        updateRace_.bind(":lastLine", race.lastLine).bind(":id", id);
        updateRace_.run();
        updateRace_.reset();
        const std::vector<std::string> before = namesIn(id);
        putHorses(id, race.horses);
        followMendedNames(id, before, namesOf(race));
        if (db_.totalChanges() != changesBefore) {
            storedAt_.bind(":storedAt", now()).bind(":id", id).run();
            storedAt_.reset();
        }
        return {StoreOutcome::replaced, keptAside(id, race)};
    }

    Stored add(const RaceKey& key, const LibraryRace& race) {
        insertRace_.bind(":track", key.track).bind(":raceDay", key.raceDay).bind(":raceNumber", key.raceNumber);
        insertRace_.bind(":dateText", race.card.dateText).bind(":distanceCode", race.card.distanceCode);
        insertRace_.bind(":furlongs", plainReal(race.card.furlongs)).bind(":distanceText", race.card.distanceText);
        insertRace_.bind(":journal", race.journal).bind(":firstLine", race.firstLine);
        insertRace_.bind(":lastLine", race.lastLine).bind(":storedAt", now());
        insertRace_.run();
        insertRace_.reset();
        putHorses(db_.lastInsertRowId(), race.horses);
        return {StoreOutcome::added, {}};
    }

private:
    static std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

    void putHorses(std::int64_t raceId, const std::vector<LibraryHorse>& horses) {
        int entry = 0;
        for (const LibraryHorse& horse : horses) {
            const HorseFigures& r = horse.row.figures;
            putHorse_.bind(":raceId", raceId).bind(":entry", ++entry).bind(":name", horse.row.name);
            if (r.ratingsWorkedOut) {
                putHorse_.bind(":esi", r.esi).bind(":fsi", r.fsi).bind(":avgClass", plainReal(r.avgClass));
                putHorse_.bind(":pcr", r.pcr);
            } else {
                for (const char* figure : {":esi", ":fsi", ":avgClass", ":pcr"}) putHorse_.bindNull(figure);
            }
            putHorse_.bind(":pcrBracketed", r.ratingInBrackets).bind(":rec", markText(r.rec));
            putHorse_.bind(":rl", markText(r.rl)).bind(":str", markText(r.str));
            putHorse_.bind(":abilityTime", plainReal(r.abilityTime)).bind(":abilitySeconds", horse.abilitySeconds);
            putHorse_.bind(":abilityBracketed", r.abilityInBrackets).bind(":comments", r.comments);
            putHorse_.bind(":morningLine", horse.row.morningLine);
            putHorse_.run();
            putHorse_.reset();
        }
        dropHorses_.bind(":raceId", raceId).bind(":entries", entry).run();
        dropHorses_.reset();
    }

    std::vector<std::string> namesIn(std::int64_t raceId) {
        std::vector<std::string> names;
        namesIn_.bind(":raceId", raceId);
        while (namesIn_.step()) names.push_back(namesIn_.text("name"));
        namesIn_.reset();
        return names;
    }

    // A name mended in the journal is the same horse: the race has as many
    // horses as before, and at this entry stands a name it did not have in
    // place of one it no longer has. A result already kept for the new
    // name stays; the other is then kept aside.
    void followMendedNames(std::int64_t raceId, const std::vector<std::string>& before,
                           const std::vector<std::string>& after) {
        if (before.size() != after.size()) return;
        const std::vector<HorseName> from = horseNames(before);
        const std::vector<HorseName> to = horseNames(after);
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i] == after[i] || std::find(after.begin(), after.end(), before[i]) != after.end() ||
                std::find(before.begin(), before.end(), after[i]) != before.end())
                continue;
            rename_.bind(":newName", to[i].name).bind(":newTwin", to[i].twin).bind(":raceId", raceId);
            rename_.bind(":name", from[i].name).bind(":twin", from[i].twin).run();
            rename_.reset();
        }
    }

    std::vector<HorseName> keptAside(std::int64_t raceId, const LibraryRace& race) {
        const std::vector<HorseName> names = horseNames(namesOf(race));
        std::vector<HorseName> aside;
        resultNames_.bind(":raceId", raceId);
        while (resultNames_.step()) {
            HorseName horse{resultNames_.text("name"), static_cast<int>(resultNames_.integer("twin"))};
            if (std::find(names.begin(), names.end(), horse) == names.end()) aside.push_back(std::move(horse));
        }
        resultNames_.reset();
        return aside;
    }

    SqliteDb& db_;
    Statement insertRace_;
    Statement updateRace_;
    Statement storedAt_;
    Statement putHorse_;
    Statement dropHorses_;
    Statement resultNames_;
    Statement namesIn_;
    Statement rename_;
};

// The entry of the horse a result is kept for; none when the race has no
// such horse now.
std::optional<std::int16_t> entryOf(const LibraryRace& race, std::string_view name, std::int64_t twin) {
    std::int64_t seen = 0;
    for (std::size_t i = 0; i < race.horses.size(); ++i) {
        if (race.horses[i].row.name == name && ++seen == twin) return static_cast<std::int16_t>(i + 1);
    }
    return std::nullopt;
}

// A race's results, each on the horse it was typed for. A horse typed
// against but given no result has none after a whole race; the results of
// horses the race was not typed against (kept aside) are left as they are.
class ResultsWriter {
public:
    explicit ResultsWriter(SqliteDb& db)
        : wholeStarters_(db, "UPDATE races SET starters = :starters WHERE id = :id"),
          moreStarters_(db, "UPDATE races SET starters = max(coalesce(starters, 0), :starters) WHERE id = :id"),
          put_(db,
               "INSERT INTO results (race_id, name, twin, finish, scratched, win_cents, place_cents, show_cents,"
               " final_odds_numerator, final_odds_denominator, morning_line_numerator, morning_line_denominator)"
               " VALUES (:raceId, :name, :twin, :finish, :scratched, :win, :place, :show, :oddsNumerator,"
               " :oddsDenominator, :morningNumerator, :morningDenominator)"
               " ON CONFLICT (race_id, name, twin) DO UPDATE SET"
               " finish = excluded.finish, scratched = excluded.scratched, win_cents = excluded.win_cents,"
               " place_cents = excluded.place_cents, show_cents = excluded.show_cents,"
               " final_odds_numerator = excluded.final_odds_numerator,"
               " final_odds_denominator = excluded.final_odds_denominator,"
               " morning_line_numerator = excluded.morning_line_numerator,"
               " morning_line_denominator = excluded.morning_line_denominator"),
          drop_(db, "DELETE FROM results WHERE race_id = :raceId AND name = :name AND twin = :twin") {}

    void write(std::int64_t id, const std::vector<HorseName>& horses, const RaceResults& race, ResultsCover cover) {
        Statement& starters = cover == ResultsCover::wholeRace ? wholeStarters_ : moreStarters_;
        starters.bind(":starters", race.starters).bind(":id", id).run();
        starters.reset();
        std::vector<bool> given(horses.size());
        for (const HorseResult& horse : race.horses) {
            if (horse.entry < 1 || static_cast<std::size_t>(horse.entry) > horses.size())
                throw Fault("a result for entry " + std::to_string(horse.entry) + " of a race of " +
                            std::to_string(horses.size()) + " rated horses");
            const HorseName& name = horses[static_cast<std::size_t>(horse.entry) - 1];
            given[static_cast<std::size_t>(horse.entry) - 1] = true;
            put_.bind(":raceId", id).bind(":name", name.name).bind(":twin", name.twin).bind(":finish", horse.finish);
            put_.bind(":scratched", horse.scratched).bind(":win", horse.win).bind(":place", horse.place);
            put_.bind(":show", horse.show);
            bindOdds(":oddsNumerator", ":oddsDenominator", horse.finalOdds);
            bindOdds(":morningNumerator", ":morningDenominator", horse.morningLine);
            put_.run();
            put_.reset();
        }
        if (cover != ResultsCover::wholeRace) return;
        for (std::size_t i = 0; i < horses.size(); ++i) {
            if (given[i]) continue;
            drop_.bind(":raceId", id).bind(":name", horses[i].name).bind(":twin", horses[i].twin).run();
            drop_.reset();
        }
    }

private:
    void bindOdds(std::string_view numerator, std::string_view denominator, const std::optional<Odds>& odds) {
        if (odds) {
            put_.bind(numerator, odds->numerator).bind(denominator, odds->denominator);
        } else {
            put_.bindNull(numerator).bindNull(denominator);
        }
    }

    Statement wholeStarters_;
    Statement moreStarters_;
    Statement put_;
    Statement drop_;
};

// What a writer remembers of the file it left checked: the file's stamp,
// and the version that opened it, so that another version checks it anew.
std::string pageCheckRecord(const std::filesystem::path& path) {
    return "library version " + std::to_string(libraryVersion()) + ", pages checked: " + pageCheckStamp(path) + "\n";
}

// Odds kept as a fraction; none unless both parts are there and make odds.
std::optional<Odds> oddsIn(const Statement& row, int numerator, int denominator) {
    if (row.isNull(numerator) || row.isNull(denominator)) return std::nullopt;
    const Outcome<Odds> odds = oddsOf(row.integer(numerator), row.integer(denominator));
    return odds ? std::optional<Odds>(*odds) : std::nullopt;
}

constexpr std::string_view simulatedKey = "simulated";

// The races a filter takes, one at a time, each with its horses and
// results. The filter is asked in SQL, each part only when it is given, so
// that SQLite can use the index of each; a race is read into the storage of
// the one before, so that reading allocates nothing once the first races
// are in.
class RaceReader {
public:
    RaceReader(SqliteDb& db, const RaceFilter& filter)
        : races_(db,
                 "SELECT id, track, race_day, race_number, date_text, distance_code, furlongs, distance_text,"
                 " journal, first_line, last_line, starters FROM races" +
                     whereOf(filter) + " ORDER BY track, race_day, race_number"),
          horses_(db,
                  "SELECT name, esi, fsi, avg_class, pcr, pcr_bracketed, rec, rl, str, ability_time,"
                  " ability_seconds, ability_bracketed, comments, morning_line FROM horses"
                  " WHERE race_id = :raceId ORDER BY entry"),
          results_(db,
                   "SELECT name, twin, finish, scratched, win_cents, place_cents, show_cents,"
                   " final_odds_numerator, final_odds_denominator, morning_line_numerator, morning_line_denominator"
                   " FROM results WHERE race_id = :raceId"),
          race_(races_),
          horse_(horses_),
          result_(results_) {
        if (filter.track) races_.bind(":track", *filter.track);
        if (filter.since) races_.bind(":since", *filter.since);
        if (filter.until) races_.bind(":until", *filter.until);
        if (filter.length != RaceFilter::Length::any) races_.bind(":longestSprint", longestSprintCode);
    }

    bool next(StoredRace& stored) {
        if (!races_.step()) return false;
        const Statement& row = races_;
        RaceCard& card = stored.race.card;
        card.track.assign(row.textView(race_.track));
        card.raceDay = static_cast<float>(row.integer(race_.raceDay));
        card.raceNumber = static_cast<std::int16_t>(row.integer(race_.raceNumber));
        card.dateText.assign(row.textView(race_.dateText));
        card.distanceCode = static_cast<std::int16_t>(row.integer(race_.distanceCode));
        card.furlongs = static_cast<float>(row.real(race_.furlongs));
        card.distanceText.assign(row.textView(race_.distanceText));
        stored.race.journal.assign(row.textView(race_.journal));
        stored.race.firstLine = static_cast<int>(row.integer(race_.firstLine));
        stored.race.lastLine = static_cast<int>(row.integer(race_.lastLine));
        const std::int64_t id = row.integer(race_.id);
        readHorses(id, stored.race.horses);
        if (row.isNull(race_.starters)) {
            stored.results.reset();
        } else {
            if (!stored.results) stored.results.emplace();
            stored.results->starters = static_cast<std::int16_t>(row.integer(race_.starters));
            readResults(id, stored.race, stored.results->horses);
        }
        return true;
    }

private:
    // The places of the columns, found by name once for every row.
    struct RaceColumns {
        explicit RaceColumns(const Statement& s)
            : id(s.column("id")),
              track(s.column("track")),
              raceDay(s.column("race_day")),
              raceNumber(s.column("race_number")),
              dateText(s.column("date_text")),
              distanceCode(s.column("distance_code")),
              furlongs(s.column("furlongs")),
              distanceText(s.column("distance_text")),
              journal(s.column("journal")),
              firstLine(s.column("first_line")),
              lastLine(s.column("last_line")),
              starters(s.column("starters")) {}
        int id, track, raceDay, raceNumber, dateText, distanceCode, furlongs, distanceText, journal, firstLine,
            lastLine, starters;
    };
    struct HorseColumns {
        explicit HorseColumns(const Statement& s)
            : name(s.column("name")),
              esi(s.column("esi")),
              fsi(s.column("fsi")),
              avgClass(s.column("avg_class")),
              pcr(s.column("pcr")),
              pcrBracketed(s.column("pcr_bracketed")),
              rec(s.column("rec")),
              rl(s.column("rl")),
              str(s.column("str")),
              abilityTime(s.column("ability_time")),
              abilitySeconds(s.column("ability_seconds")),
              abilityBracketed(s.column("ability_bracketed")),
              comments(s.column("comments")),
              morningLine(s.column("morning_line")) {}
        int name, esi, fsi, avgClass, pcr, pcrBracketed, rec, rl, str, abilityTime, abilitySeconds, abilityBracketed,
            comments, morningLine;
    };
    struct ResultColumns {
        explicit ResultColumns(const Statement& s)
            : name(s.column("name")),
              twin(s.column("twin")),
              finish(s.column("finish")),
              scratched(s.column("scratched")),
              win(s.column("win_cents")),
              place(s.column("place_cents")),
              show(s.column("show_cents")),
              finalOddsNumerator(s.column("final_odds_numerator")),
              finalOddsDenominator(s.column("final_odds_denominator")),
              morningLineNumerator(s.column("morning_line_numerator")),
              morningLineDenominator(s.column("morning_line_denominator")) {}
        int name, twin, finish, scratched, win, place, show, finalOddsNumerator, finalOddsDenominator,
            morningLineNumerator, morningLineDenominator;
    };

    static std::string whereOf(const RaceFilter& filter) {
        std::string where;
        const auto add = [&where](const char* term) {
            where += (where.empty() ? " WHERE " : " AND ") + std::string(term);
        };
        if (filter.track) add("track = :track");
        if (filter.since) add("race_day >= :since");
        if (filter.until) add("race_day <= :until");
        if (filter.length == RaceFilter::Length::sprints) add("distance_code <= :longestSprint");
        if (filter.length == RaceFilter::Length::routes) add("distance_code > :longestSprint");
        if (filter.withResults) add("starters IS NOT NULL");
        return where;
    }

    void readHorses(std::int64_t raceId, std::vector<LibraryHorse>& horses) {
        std::size_t count = 0;
        horses_.bind(":raceId", raceId);
        const Statement& row = horses_;
        const HorseColumns& c = horse_;
        while (horses_.step()) {
            if (count == horses.size()) horses.emplace_back();
            LibraryHorse& horse = horses[count++];
            horse.row.name.assign(row.textView(c.name));
            HorseFigures& r = horse.row.figures;
            r.ratingsWorkedOut = !row.isNull(c.esi);
            r.esi = static_cast<std::int16_t>(row.integer(c.esi));
            r.fsi = static_cast<std::int16_t>(row.integer(c.fsi));
            r.avgClass = static_cast<float>(row.real(c.avgClass));
            r.pcr = static_cast<std::int16_t>(row.integer(c.pcr));
            r.ratingInBrackets = row.integer(c.pcrBracketed) != 0;
            r.rec = markOf<Rec>(row.textView(c.rec));
            r.rl = markOf<ShapeMark>(row.textView(c.rl));
            r.str = markOf<ShapeMark>(row.textView(c.str));
            r.abilityTime = static_cast<float>(row.real(c.abilityTime));
            horse.abilitySeconds.reset();
            if (!row.isNull(c.abilitySeconds)) horse.abilitySeconds = row.real(c.abilitySeconds);
            r.abilityInBrackets = row.integer(c.abilityBracketed) != 0;
            r.comments.assign(row.textView(c.comments));
            horse.row.morningLine.reset();
            if (!row.isNull(c.morningLine)) horse.row.morningLine = row.real(c.morningLine);
        }
        horses_.reset();
        horses.resize(count);
    }

    // A result goes to the horse of its name; one whose horse the race no
    // longer has is kept aside, for no horse.
    void readResults(std::int64_t raceId, const LibraryRace& race, std::vector<HorseResult>& results) {
        results.clear();
        results_.bind(":raceId", raceId);
        const Statement& row = results_;
        const ResultColumns& c = result_;
        while (results_.step()) {
            const std::optional<std::int16_t> entry = entryOf(race, row.textView(c.name), row.integer(c.twin));
            if (!entry) continue;
            HorseResult& horse = results.emplace_back();
            horse.entry = *entry;
            horse.finish = row.optionalInteger<std::int16_t>(c.finish);
            horse.scratched = row.integer(c.scratched) != 0;
            horse.win = row.optionalInteger<Cents>(c.win);
            horse.place = row.optionalInteger<Cents>(c.place);
            horse.show = row.optionalInteger<Cents>(c.show);
            horse.finalOdds = oddsIn(row, c.finalOddsNumerator, c.finalOddsDenominator);
            horse.morningLine = oddsIn(row, c.morningLineNumerator, c.morningLineDenominator);
        }
        results_.reset();
        std::sort(results.begin(), results.end(),
                  [](const HorseResult& a, const HorseResult& b) { return a.entry < b.entry; });
    }

    Statement races_;
    Statement horses_;
    Statement results_;
    RaceColumns race_;
    HorseColumns horse_;
    ResultColumns result_;
};

std::optional<std::int64_t> raceIdOf(SqliteDb& db, const RaceKey& key) {
    Statement find(db,
                   "SELECT id FROM races WHERE track = :track AND race_day = :raceDay AND race_number = :raceNumber");
    find.bind(":track", key.track).bind(":raceDay", key.raceDay).bind(":raceNumber", key.raceNumber);
    if (!find.step()) return std::nullopt;
    return find.integer("id");
}

}  // namespace

SqliteCardLibrary::SqliteCardLibrary(std::filesystem::path path, Use use,
                                     std::optional<std::filesystem::path> pageCheck)
    : path_(std::move(path)), pageCheck_(std::move(pageCheck)) {
    // Opened to write, nothing is stored whatever stopped it; a reader
    // stores nothing anyway. Refusals say that they left the file as it is.
    const auto told = [use](const LibraryFault& fault) { return use == Use::write ? nothingStored(fault) : fault; };
    try {
        open(use);
    } catch (const SqliteError& error) {
        const LibraryFault fault = libraryFault(path_, error);
        const bool refused = error.primary() == SQLITE_NOTADB || error.primary() == SQLITE_CORRUPT;
        throw refused ? fault : told(fault);
    } catch (const Unusable& cannot) {
        throw told(cannot.fault);
    }
}

SqliteCardLibrary::~SqliteCardLibrary() {
    if (!pageCheck_ || !soundAt_ || !db_) return;
    try {
        // Another connection's writes came after the check, and may not be
        // of a program that checked.
        if (pragmaValue(*db_, "data_version") != *soundAt_) return;
        // Closed first: the last connection takes its WAL into the file.
        db_.reset();
        writeModelCache(*pageCheck_, pageCheckRecord(path_));
    } catch (const std::exception&) {
        // Checked again next time.
    }
}

bool SqliteCardLibrary::knownSound(const std::filesystem::path& path, const std::filesystem::path& pageCheck) {
    return readModelCache(pageCheck) == pageCheckRecord(path);
}

void SqliteCardLibrary::noteDamage(const SqliteError& error) {
    if (error.primary() == SQLITE_CORRUPT || error.primary() == SQLITE_NOTADB) soundAt_.reset();
}

void SqliteCardLibrary::fail(const SqliteError& error) {
    noteDamage(error);
    throw libraryFault(path_, error);
}

// The tables a library of this version has, with their columns in order, as
// its migrations make them; the file's may have more.
bool SqliteCardLibrary::hasLibraryTables(std::int64_t version) {
    const auto tablesOf = [](SqliteDb& db) {
        std::map<std::string, std::vector<std::string>> tables;
        Statement columns(db,
                          "SELECT m.name AS table_name, p.name AS column_name"
                          " FROM sqlite_schema AS m, pragma_table_info(m.name) AS p"
                          " WHERE m.type = 'table' ORDER BY m.name, p.cid");
        while (columns.step()) tables[columns.text("table_name")].push_back(columns.text("column_name"));
        return tables;
    };
    SqliteDb made(":memory:", SqliteDb::Access::readWrite);
    const auto migrations = libraryMigrations();
    for (std::int64_t i = 0; i < version && static_cast<std::size_t>(i) < migrations.size(); ++i)
        made.execute(migrations[static_cast<std::size_t>(i)]);
    const auto file = tablesOf(*db_);
    for (const auto& [name, columns] : tablesOf(made)) {
        const auto found = file.find(name);
        if (found == file.end() || found->second != columns) return false;
    }
    return true;
}

// Nothing is written before the file is known to be a library of this
// version or a new, empty file.
void SqliteCardLibrary::open(Use use) {
    const bool inMemory = path_ == ":memory:";
    soundAt_.reset();
    // Taken before SQLite makes a WAL beside the file.
    const bool known = use == Use::write && !inMemory && pageCheck_ && knownSound(path_, *pageCheck_);
    SqliteDb::Access access = use == Use::write ? SqliteDb::Access::readWrite : SqliteDb::Access::readOnly;
    if (!inMemory) {
        struct stat file {};
        if (::stat(path_.c_str(), &file) == 0) {
            if (const std::optional<std::string_view> kind = notAFileKind(file.st_mode)) throw notAFile(path_, *kind);
        } else if (use == Use::write && errno == ENOENT) {
            createPrivately(path_);
        }
        if (use == Use::read) access = readAccess(path_);
        if (access != SqliteDb::Access::immutable && !locksWork(path_)) throw Unusable{noWorkingLocks(path_)};
    }
    db_ = std::make_unique<SqliteDb>(path_.string(), access);
    SqliteDb& db = *db_;
    db.busyTimeout(busyTimeoutMs);
    // A reader through a connection that could write never does.
    if (access == SqliteDb::Access::existing) db.execute("PRAGMA query_only = 1");
    // One read transaction, so one picture: another run may be setting up
    // a new file or bringing it up to date, and the tables come with the id
    // and the version.
    std::int64_t application = 0;
    std::int64_t version = 0;
    bool empty = false;
    {
        const ReadTransaction read(db);
        Statement header(db,
                         "SELECT (SELECT application_id FROM pragma_application_id) AS application,"
                         " (SELECT user_version FROM pragma_user_version) AS version,"
                         " (SELECT count(*) FROM sqlite_schema) AS tables");
        header.step();
        application = header.integer("application");
        version = header.integer("version");
        empty = application == 0 && version == 0 && header.integer("tables") == 0;
        header.reset();
        if (!empty && application != libraryApplicationId) throw notALibrary(path_);
        if (version > libraryVersion()) throw newerLibrary(path_, static_cast<int>(version), libraryVersion());
        if (!empty && (version < 1 || !hasLibraryTables(version))) throw foreignTables(path_);
    }
    // The check reads every page: a reader leaves it to the first damage
    // its own reading meets (see races()).
    if (use == Use::write && !known) checkPages();
    if (use == Use::read) {
        if (version < libraryVersion() && !empty) {
            readUpToDate();
            return;
        }
        empty_ = empty;
        return;
    }
    if (db.readOnly()) throw Unusable{readOnlyLibrary(path_)};
    // WAL: readers never wait for a writer. NORMAL sync in WAL keeps the
    // file sound through a crash; only the last race may be lost.
    useWal(db);
    db.execute("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    if (version < libraryVersion()) migrate();
    if (!inMemory) soundAt_ = pragmaValue(db, "data_version");
}

// A reader of an earlier version brings the file up to date as a run would,
// and then reads it as readers do. One that cannot be written is read
// through a copy in memory that the same migrations bring up to date, so a
// result of version 1 goes to the horse at its entry as it would in the file.
void SqliteCardLibrary::readUpToDate() {
    if (writable(path_) && writable(folderOf(path_))) {
        db_.reset();
        try {
            open(Use::write);
        } catch (const SqliteError& error) {
            if (error.primary() == SQLITE_NOTADB || error.primary() == SQLITE_CORRUPT) throw;
            throw Unusable{notBroughtUpToDate(libraryFault(path_, error))};
        } catch (const Unusable& cannot) {
            throw Unusable{notBroughtUpToDate(cannot.fault)};
        }
        db_.reset();
        open(Use::read);
        return;
    }
    checkPages();
    db_ = copiedInMemory(*db_);
    migrate();
}

void SqliteCardLibrary::checkPages() {
    Statement check(*db_, "PRAGMA quick_check");
    if (check.step() && check.text("quick_check") != "ok") throw damagedLibrary(path_, check.text("quick_check"));
}

void SqliteCardLibrary::migrate() {
    SqliteDb& db = *db_;
    WriteTransaction transaction(db);
    // Another run may have brought it up to date while this one waited.
    const std::int64_t version = pragmaValue(db, "user_version");
    const auto migrations = libraryMigrations();
    for (auto i = static_cast<std::size_t>(version); i < migrations.size(); ++i) db.execute(migrations[i]);
    db.execute("PRAGMA application_id = " + std::to_string(libraryApplicationId) +
               "; PRAGMA user_version = " + std::to_string(libraryVersion()));
    transaction.commit();
}

std::vector<Stored> SqliteCardLibrary::storeRaces(std::span<const LibraryRace> races) {
    try {
        SqliteDb& db = *db_;
        WriteTransaction transaction(db);
        RaceWriter writer(db);
        std::vector<Stored> stored;
        stored.reserve(races.size());
        for (const LibraryRace& race : races) {
            const RaceKey key = keyOf(race.card);
            const std::optional<std::int64_t> found = raceIdOf(db, key);
            stored.push_back(found ? writer.store(*found, race) : writer.add(key, race));
        }
        transaction.commit();
        return stored;
    } catch (const SqliteError& error) {
        fail(error);
    }
}

void SqliteCardLibrary::eachRace(const RaceFilter& filter, const RaceVisitor& visit) {
    if (empty_) return;
    try {
        SqliteDb& db = *db_;
        // One read transaction: a consistent picture while others write.
        const ReadTransaction read(db);
        RaceReader reader(db, filter);
        StoredRace race;
        while (reader.next(race)) visit(race);
    } catch (const SqliteError& error) {
        // A reader skipped the check of every page on opening: damage met
        // here is told as the check tells it.
        if (error.primary() == SQLITE_CORRUPT) {
            try {
                checkPages();
            } catch (const SqliteError&) {}
        }
        fail(error);
    }
}

void SqliteCardLibrary::storeResults(const std::vector<TypedResults>& results, ResultsCover cover) {
    try {
        SqliteDb& db = *db_;
        WriteTransaction transaction(db);
        ResultsWriter writer(db);
        for (const TypedResults& race : results) {
            const std::optional<std::int64_t> id = raceIdOf(db, race.key);
            if (!id) throw missingRace(path_, race.key);
            writer.write(*id, horseNames(race.names), race.results, cover);
        }
        transaction.commit();
    } catch (const SqliteError& error) {
        noteDamage(error);
        throw nothingStored(libraryFault(path_, error));
    }
}

void SqliteCardLibrary::storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) {
    try {
        SqliteDb& db = *db_;
        WriteTransaction transaction(db);
        ResultsWriter writer(db);
        Statement names(db, "SELECT name FROM horses WHERE race_id = :raceId ORDER BY entry");
        for (const auto& [key, race] : results) {
            const std::optional<std::int64_t> id = raceIdOf(db, key);
            if (!id) throw missingRace(path_, key);
            std::vector<std::string> now;
            names.bind(":raceId", *id);
            while (names.step()) now.push_back(names.text("name"));
            names.reset();
            writer.write(*id, horseNames(now), race, ResultsCover::wholeRace);
        }
        transaction.commit();
    } catch (const SqliteError& error) {
        noteDamage(error);
        throw nothingStored(libraryFault(path_, error));
    }
}

}  // namespace zeltran

namespace zeltran {

bool SqliteCardLibrary::simulated() {
    if (empty_) return false;
    try {
        Statement mark(*db_, "SELECT value FROM library_meta WHERE key = :key");
        mark.bind(":key", simulatedKey);
        return mark.step() && mark.text("value") == "yes";
    } catch (const SqliteError& error) {
        fail(error);
    }
}

void SqliteCardLibrary::markSimulated() {
    try {
        WriteTransaction transaction(*db_);
        Statement mark(*db_, "INSERT OR REPLACE INTO library_meta (key, value) VALUES (:key, 'yes')");
        mark.bind(":key", simulatedKey).run();
        transaction.commit();
    } catch (const SqliteError& error) {
        throw nothingStored(libraryFault(path_, error));
    }
}

}  // namespace zeltran
