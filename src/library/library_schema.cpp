#include "library/library_schema.hpp"

namespace zeltran {
namespace {

// Payoffs are in cents for $2; marks are the characters the table shows;
// a horse of too few races has no ESI, FSI, AvgClass or PCR (NULL).
// A race's results are its starters (none until they are typed) and a line
// per horse, kept by entry so that a race stored again keeps them.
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

constexpr std::string_view migrations[] = {version1};

}  // namespace

std::span<const std::string_view> libraryMigrations() { return migrations; }

int libraryVersion() { return static_cast<int>(std::size(migrations)); }

}  // namespace zeltran
