#include "library/library_schema.hpp"

namespace zeltran {
namespace {

// Payoffs are in cents for $2; marks are the characters the table shows;
// a horse of too few races has no ESI, FSI, AvgClass or PCR (NULL).
// A race's results are its starters (none until they are typed) and a line
// per horse.
constexpr std::string_view version1 = R"sql(
CREATE TABLE races (
    id INTEGER PRIMARY KEY,
    track TEXT NOT NULL,
    race_day INTEGER NOT NULL,
    race_number INTEGER NOT NULL,
    date_text TEXT NOT NULL,
    distance_code INTEGER NOT NULL,
    furlongs REAL NOT NULL,
    distance_text TEXT NOT NULL,
    journal TEXT NOT NULL,
    first_line INTEGER NOT NULL,
    last_line INTEGER NOT NULL,
    stored_at INTEGER NOT NULL,
    starters INTEGER,
    UNIQUE (track, race_day, race_number)
);
CREATE TABLE horses (
    race_id INTEGER NOT NULL REFERENCES races (id) ON DELETE CASCADE,
    entry INTEGER NOT NULL,
    name TEXT NOT NULL,
    esi INTEGER,
    fsi INTEGER,
    avg_class REAL,
    pcr INTEGER,
    pcr_bracketed INTEGER NOT NULL,
    rec TEXT NOT NULL,
    rl TEXT NOT NULL,
    str TEXT NOT NULL,
    ability_time REAL NOT NULL,
    ability_seconds REAL,
    ability_bracketed INTEGER NOT NULL,
    comments TEXT NOT NULL,
    PRIMARY KEY (race_id, entry)
) WITHOUT ROWID;
CREATE TABLE results (
    race_id INTEGER NOT NULL REFERENCES races (id) ON DELETE CASCADE,
    entry INTEGER NOT NULL,
    finish INTEGER,
    scratched INTEGER NOT NULL,
    win_cents INTEGER,
    place_cents INTEGER,
    show_cents INTEGER,
    PRIMARY KEY (race_id, entry)
) WITHOUT ROWID;
)sql";

// Results kept by horse: the name as the table shows it and which horse of
// that name (`twin`, from 1 in entry order), so that a race stored again
// with a horse dropped or moved leaves every result on its horse, and one
// whose horse is gone waits for it. A result of version 1 goes to the horse
// at its entry; one of an entry the race no longer had belonged to none.
constexpr std::string_view version2 = R"sql(
CREATE TABLE results_by_horse (
    race_id INTEGER NOT NULL REFERENCES races (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    twin INTEGER NOT NULL,
    finish INTEGER,
    scratched INTEGER NOT NULL,
    win_cents INTEGER,
    place_cents INTEGER,
    show_cents INTEGER,
    PRIMARY KEY (race_id, name, twin)
) WITHOUT ROWID;
INSERT INTO results_by_horse
    SELECT r.race_id, h.name,
           (SELECT count(*) FROM horses o WHERE o.race_id = h.race_id AND o.name = h.name AND o.entry <= h.entry),
           r.finish, r.scratched, r.win_cents, r.place_cents, r.show_cents
    FROM results r JOIN horses h ON h.race_id = r.race_id AND h.entry = r.entry;
DROP TABLE results;
ALTER TABLE results_by_horse RENAME TO results;
)sql";

// A horse's morning line, odds to 1, when a past-performance file gave it.
constexpr std::string_view version3 = R"sql(
ALTER TABLE horses ADD COLUMN morning_line REAL;
)sql";

// Each horse's final odds, and a morning line that came with the results,
// as fractions of odds to 1 (5-2 is 5 over 2), so that they stay as typed.
// What the library says of itself: `simulated` when the simulator made it.
constexpr std::string_view version4 = R"sql(
ALTER TABLE results ADD COLUMN final_odds_numerator INTEGER;
ALTER TABLE results ADD COLUMN final_odds_denominator INTEGER;
ALTER TABLE results ADD COLUMN morning_line_numerator INTEGER;
ALTER TABLE results ADD COLUMN morning_line_denominator INTEGER;
CREATE TABLE library_meta (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
) WITHOUT ROWID;
)sql";

// The readers ask for a span of days across every track; a track alone, or
// with its days, has the index of (track, race_day, race_number) already.
constexpr std::string_view version5 = R"sql(
CREATE INDEX IF NOT EXISTS races_by_day ON races (race_day);
)sql";

constexpr std::string_view migrations[] = {version1, version2, version3, version4, version5};

}  // namespace

std::span<const std::string_view> libraryMigrations() { return migrations; }

int libraryVersion() { return static_cast<int>(std::size(migrations)); }

}  // namespace zeltran
