#include "library/library_fixtures.hpp"

#include "library/sqlite_db.hpp"
#include "numbers/conversions.hpp"

namespace zeltran::test {

LibraryRace sampleRace(std::int16_t number, int horses) {
    LibraryRace race;
    race.card.track = "SARATOGA";
    race.card.dateText = "08/14/26";
    race.card.raceDay = dayNumber(race.card.dateText);
    race.card.raceNumber = number;
    race.card.distanceCode = 3;
    race.card.furlongs = 6;
    race.card.distanceText = " (6 furlongs)";
    race.journal = "/tmp/2026-08-14_12-00-00.journal";
    race.firstLine = 10 * number;
    race.lastLine = 10 * number + 9;
    for (int i = 0; i < horses; ++i) {
        LibraryHorse horse;
        horse.row.name = "HORSE " + std::to_string(number) + "-" + std::to_string(i + 1);
        HorseFigures& r = horse.row.figures;
        r.ratingsWorkedOut = true;
        r.esi = static_cast<std::int16_t>(60 + i);
        r.fsi = static_cast<std::int16_t>(70 - i);
        r.avgClass = -0.4f + 0.1f * static_cast<float>(i);
        r.pcr = static_cast<std::int16_t>(120 + number + i);
        r.ratingInBrackets = i % 2 == 1;
        r.rec = i % 3 == 0 ? Rec::plus : i % 3 == 1 ? Rec::fitAfterLayoff : Rec::minus;
        r.rl = i % 2 == 0 ? ShapeMark::neutral : ShapeMark::longLayoff;
        r.str = i % 2 == 0 ? ShapeMark::minus : ShapeMark::unrated;
        r.abilityInBrackets = i % 2 == 0;
        r.abilityTime = 70.2f + static_cast<float>(i);
        horse.abilitySeconds = 70.4 + i;
        r.comments = i == 0 ? "ig, w," : "";
        race.horses.push_back(horse);
    }
    return race;
}

std::int64_t queryValue(const std::filesystem::path& file, const std::string& sql) {
    SqliteDb db(file.string(), SqliteDb::Access::readOnly);
    Statement statement(db, sql);
    return statement.step() ? statement.integer(0) : -1;
}

void executeOn(const std::filesystem::path& file, const std::string& sql) {
    SqliteDb db(file.string(), SqliteDb::Access::readWrite);
    db.execute(sql);
}

std::string libraryRows(const std::filesystem::path& file) {
    SqliteDb db(file.string(), SqliteDb::Access::readOnly);
    std::string rows;
    for (const char* table : {"races", "horses", "results"}) {
        Statement all(db, "SELECT * FROM " + std::string(table) + " ORDER BY 1, 2, 3");
        while (all.step()) {
            rows += table;
            for (int column = 0; column < all.columnCount(); ++column)
                rows += "|" + (all.isNull(column) ? std::string("-") : all.text(column));
            rows += "\n";
        }
    }
    return rows;
}

}  // namespace zeltran::test

namespace zeltran {

void PrintTo(const RaceResults& results, std::ostream* out) {
    *out << results.starters << " starters";
    const auto money = [](const std::optional<Cents>& cents) { return cents ? std::to_string(*cents) : "-"; };
    for (const HorseResult& horse : results.horses) {
        *out << "; " << horse.entry << ": "
             << (horse.scratched ? "S"
                 : horse.finish  ? std::to_string(*horse.finish)
                                 : "-")
             << " " << money(horse.win) << "/" << money(horse.place) << "/" << money(horse.show);
        if (horse.finalOdds) *out << " at " << oddsText(*horse.finalOdds);
        if (horse.morningLine) *out << " ML " << oddsText(*horse.morningLine);
    }
}

}  // namespace zeltran
