#pragma once
// Races as the library is given them, and a look at a library file from outside.
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "race/card_library.hpp"

namespace zeltran::test {

// Race `number` at SARATOGA on 08/14/26 with `horses` horses whose figures
// differ from race to race and from horse to horse.
LibraryRace sampleRace(std::int16_t number, int horses = 3);

// PRAGMA values and counts read with a connection of the test's own.
std::int64_t queryValue(const std::filesystem::path& file, const std::string& sql);
void executeOn(const std::filesystem::path& file, const std::string& sql);
// Every row of every table of the library, a line each, NULL as "-".
std::string libraryRows(const std::filesystem::path& file);

}  // namespace zeltran::test

namespace zeltran {
// Results as a failing test shows them: "8 starters; 1: 1st 620/420/300; 2: S".
void PrintTo(const RaceResults& results, std::ostream* out);
}  // namespace zeltran
