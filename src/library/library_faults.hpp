#pragma once
// The messages of a card library that cannot be used, each naming the file.
#include <filesystem>
#include <string_view>

#include "race/card_library.hpp"

namespace zeltran {

class SqliteError;

LibraryFault notALibrary(const std::filesystem::path& path);
LibraryFault newerLibrary(const std::filesystem::path& path, int version, int known);
// A library of an earlier version, to be read as it is.
LibraryFault olderLibrary(const std::filesystem::path& path);
LibraryFault readOnlyLibrary(const std::filesystem::path& path);
// Results for a race the library does not hold.
LibraryFault missingRace(const std::filesystem::path& path, const RaceKey& key);
LibraryFault damagedLibrary(const std::filesystem::path& path, std::string_view detail);
// What a failed SQLite call means for the file; the errno under it tells a
// full disk from other failures that SQLite reports as I/O errors.
LibraryFault libraryFault(const std::filesystem::path& path, const SqliteError& error);

}  // namespace zeltran
