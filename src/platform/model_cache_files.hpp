#pragma once
// The odds model fitted on a card library, kept in the user's cache folder
// so that an odds line need not read and fit the whole library each time.
// A record is known good by the library's stamp: any write to the library
// (a race stored, results typed) changes its file or its WAL file, so the
// stamp, and the model is fitted again.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zeltran {

// $XDG_CACHE_HOME/zeltran (~/.cache/zeltran), a file named after the
// library's absolute path; none without a place for it.
std::optional<std::filesystem::path> modelCachePath(const std::filesystem::path& library, const char* xdgCacheHome,
                                                    const char* home);

// The path, the sizes and the modification times (in nanoseconds) of the
// library and its WAL file; an empty WAL file as none, so that the stamp
// taken while the library is open to read is the one taken before.
std::string libraryStamp(const std::filesystem::path& library);

// Where a writer of the library remembers the file as it left it, its
// pages checked: a file as it was then need not be read whole again.
std::optional<std::filesystem::path> pageCheckPath(const std::filesystem::path& library, const char* xdgCacheHome,
                                                   const char* home);

// libraryStamp and the change times of the file and its WAL: a file
// written with its modification time set back has another.
std::string pageCheckStamp(const std::filesystem::path& library);

// The record, when there is one that reads; a record is small. The page
// check's record is kept the same way.
std::optional<std::string> readModelCache(const std::filesystem::path& cache);

// Written whole or not at all (a new file renamed over the old), mode 0600,
// the folder made 0700. False when it could not be: the model is only
// fitted again next time.
bool writeModelCache(const std::filesystem::path& cache, std::string_view record);

}  // namespace zeltran
