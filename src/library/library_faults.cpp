#include "library/library_faults.hpp"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/printable.hpp"
#include "library/sqlite_db.hpp"
#include "numbers/conversions.hpp"

namespace zeltran {
namespace {

// A name may hold any byte; an escape in it must not act on the terminal.
LibraryFault fault(const std::filesystem::path& path, std::string_view what) {
    return LibraryFault(printable(path.string()) + ": " + std::string(what));
}

bool onReadOnlyFileSystem(const std::filesystem::path& path) {
    struct statvfs fileSystem {};
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : ".";
    return (::statvfs(path.c_str(), &fileSystem) == 0 || ::statvfs(parent.c_str(), &fileSystem) == 0) &&
           (fileSystem.f_flag & ST_RDONLY) != 0;
}

}  // namespace

LibraryFault notALibrary(const std::filesystem::path& path) {
    return fault(path, "not a card library; the file is left as it is");
}

LibraryFault notAFile(const std::filesystem::path& path, std::string_view what) {
    return fault(path, std::string(what) + ", not a card library file; it is left as it is");
}

LibraryFault foreignTables(const std::filesystem::path& path) {
    return fault(path, "marked as a card library, but its tables are not those of one; the file is left as it is");
}

LibraryFault newerLibrary(const std::filesystem::path& path, int version, int known) {
    return fault(path, "a card library of a newer version of the program (version " + std::to_string(version) +
                           "; this one knows up to " + std::to_string(known) + "); the file is left as it is");
}

LibraryFault readOnlyLibrary(const std::filesystem::path& path) {
    return fault(path, onReadOnlyFileSystem(path) ? "the card library is on a read-only file system"
                                                  : "the card library is read-only");
}

LibraryFault noWorkingLocks(const std::filesystem::path& path) {
    return fault(path,
                 "the file system of the card library has no working locks (a network drive?), so runs could not "
                 "share it");
}

LibraryFault missingRace(const std::filesystem::path& path, const RaceKey& key) {
    return fault(path, "no race " + std::to_string(key.raceNumber) + " at " + printable(key.track) + " on " +
                           fullDate(key.raceDay) + " in the card library; nothing was stored");
}

// The check's report, on one line: it heads the first finding with the
// name of the database and may hold several, a line each.
LibraryFault damagedLibrary(const std::filesystem::path& path, std::string_view detail) {
    constexpr std::string_view heading = "*** in database main ***\n";
    if (detail.starts_with(heading)) detail.remove_prefix(heading.size());
    std::string oneLine;
    for (const char c : detail) oneLine += c == '\n' ? std::string("; ") : std::string(1, c);
    return fault(path, "the card library is damaged (" + printable(oneLine) + "); the file is left as it is");
}

LibraryFault libraryFault(const std::filesystem::path& path, const SqliteError& error) {
    const int systemErrno = error.systemErrno();
    // SQLite cannot make its -wal there, and says it cannot open the file.
    const bool opening = error.primary() == SQLITE_CANTOPEN || error.primary() == SQLITE_IOERR;
    if ((opening || systemErrno == EROFS) && onReadOnlyFileSystem(path)) return readOnlyLibrary(path);
    switch (error.primary()) {
        case SQLITE_NOTADB: return notALibrary(path);
        case SQLITE_CORRUPT: return damagedLibrary(path, error.what());
        case SQLITE_READONLY: return readOnlyLibrary(path);
        case SQLITE_FULL: return fault(path, "the disk is full");
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return fault(path, "the card library stayed busy with another run");
        case SQLITE_IOERR:
            if (systemErrno == ENOSPC || systemErrno == EDQUOT) return fault(path, "the disk is full");
            if (systemErrno == ENOLCK) return noWorkingLocks(path);
            // SQLite does not always keep the errno of a failed write.
            if (error.code() == SQLITE_IOERR_WRITE)
                return fault(path, "the card library could not be written (is the disk full?)");
            break;
        default: break;
    }
    // SQLite's words for a file it cannot open or read say nothing of why;
    // the system's do (a folder that is a file, one that cannot be entered).
    std::string why = error.what();
    if ((error.primary() == SQLITE_CANTOPEN || error.primary() == SQLITE_IOERR) && systemErrno != 0)
        why += std::string(": ") + std::strerror(systemErrno);
    // SQLite's words may quote the file's own schema.
    return fault(path, "the card library could not be used (" + printable(why) + ")");
}

LibraryFault notBroughtUpToDate(const LibraryFault& fault) {
    return LibraryFault(fault.message +
                        ", so this card library of an earlier version could not be brought up to date to be read; it "
                        "is left as it was");
}

LibraryFault nothingStored(const LibraryFault& fault) { return LibraryFault(fault.message + "; nothing was stored"); }

}  // namespace zeltran
