#pragma once
// The card library in one SQLite file: WAL, a busy timeout so that runs
// and imports wait for each other, a transaction per race.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "numbers/fault.hpp"
#include "race/card_library.hpp"

namespace zeltran {

class SqliteDb;

class SqliteCardLibrary : public CardLibrary {
public:
    // To write, the library is created (mode 0600) when it is missing. An
    // older one is brought up to date, also to read when it can be written;
    // one that cannot is read as brought up to date in memory. A reader
    // otherwise only reads.
    enum class Use { write, read };
    // A file that is no library, is damaged, of a newer version, or
    // read-only when it is to be written, is left as it is: LibraryFault.
    // ":memory:" is a library of this connection alone, for pictures and tests.
    explicit SqliteCardLibrary(std::filesystem::path path, Use use = Use::write);
    ~SqliteCardLibrary() override;

    const std::filesystem::path& path() const { return path_; }

    std::vector<Stored> storeRaces(std::span<const LibraryRace> races) override;
    std::vector<StoredRace> races() override;
    void storeResults(const std::vector<TypedResults>& results, ResultsCover cover) override;
    void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) override;
    bool simulated() override;
    // Says from now on that its races are simulated (the simulator's own).
    void markSimulated();

private:
    // A fault of opening that is no refusal of the file: opened to write,
    // nothing was stored.
    struct Unusable : Fault {
        explicit Unusable(const LibraryFault& told) : Fault(told.message), fault(told) {}
        LibraryFault fault;
    };
    void open(Use use);
    bool hasLibraryTables(std::int64_t version);
    void readUpToDate();
    void checkPages();
    void migrate();
    [[noreturn]] void fail(const class SqliteError& error) const;

    std::filesystem::path path_;
    std::unique_ptr<SqliteDb> db_;
    bool empty_ = false;  // read before any race was stored: no tables yet
};

}  // namespace zeltran
