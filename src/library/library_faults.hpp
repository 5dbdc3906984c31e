#pragma once
// The messages of a card library that cannot be used, each naming the file.
// Each says why; what that meant for the races (nothing stored, or some of
// an import) is said by whoever knows it.
#include <filesystem>
#include <string_view>

#include "race/card_library.hpp"

namespace zeltran {

class SqliteError;

LibraryFault notALibrary(const std::filesystem::path& path);
// A folder, a device, a pipe or a socket where the file should be.
LibraryFault notAFile(const std::filesystem::path& path, std::string_view what);
// A file marked as a card library whose tables are not those of one.
LibraryFault foreignTables(const std::filesystem::path& path);
LibraryFault newerLibrary(const std::filesystem::path& path, int version, int known);
// A file that cannot be written: on a read-only file system, or not.
LibraryFault readOnlyLibrary(const std::filesystem::path& path);
// A file system whose locks do not work (some network drives), so that runs
// could not share the library.
LibraryFault noWorkingLocks(const std::filesystem::path& path);
// Results for a race the library does not hold.
LibraryFault missingRace(const std::filesystem::path& path, const RaceKey& key);
LibraryFault damagedLibrary(const std::filesystem::path& path, std::string_view detail);
// What a failed SQLite call means for the file; the errno under it tells a
// full disk from other failures that SQLite reports as I/O errors.
LibraryFault libraryFault(const std::filesystem::path& path, const SqliteError& error);
// The fault of a reader that was to bring a library of an earlier version
// up to date first.
LibraryFault notBroughtUpToDate(const LibraryFault& fault);
// The fault of a write that was to store everything or nothing.
LibraryFault nothingStored(const LibraryFault& fault);

}  // namespace zeltran
