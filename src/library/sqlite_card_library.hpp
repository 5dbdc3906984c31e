#pragma once
// The card library in one SQLite file: WAL, a busy timeout so that runs
// and imports wait for each other, a transaction per race.
#include <filesystem>
#include <memory>

#include "race/card_library.hpp"

namespace zeltran {

class SqliteDb;

class SqliteCardLibrary : public CardLibrary {
public:
    // Opens the library, creating the file (mode 0600) when it is missing
    // and bringing an older one up to date. A file that is no library, is
    // damaged, of a newer version or read-only is left as it is: LibraryFault.
    explicit SqliteCardLibrary(std::filesystem::path path);
    ~SqliteCardLibrary() override;

    const std::filesystem::path& path() const { return path_; }

    StoreOutcome store(const LibraryRace& race) override;
    std::vector<StoredRace> races() override;
    void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) override;

private:
    void open();
    void migrate();
    [[noreturn]] void fail(const class SqliteError& error) const;

    std::filesystem::path path_;
    std::unique_ptr<SqliteDb> db_;
};

}  // namespace zeltran
