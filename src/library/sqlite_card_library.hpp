#pragma once
// The card library in one SQLite file: WAL, a busy timeout so that runs
// and imports wait for each other, a transaction per race.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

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
    //
    // A writer checks every page first, unless `pageCheck` (see
    // pageCheckPath) holds the file as it is: as a writer left it, checked,
    // with only its own writes after. Closing, it leaves the file so there.
    explicit SqliteCardLibrary(std::filesystem::path path, Use use = Use::write,
                               std::optional<std::filesystem::path> pageCheck = std::nullopt);
    ~SqliteCardLibrary() override;

    // The file is as a writer of this version left it, checked: it opens
    // to write without reading it whole.
    static bool knownSound(const std::filesystem::path& path, const std::filesystem::path& pageCheck);

    const std::filesystem::path& path() const { return path_; }

    std::vector<Stored> storeRaces(std::span<const LibraryRace> races) override;
    void eachRace(const RaceFilter& filter, const RaceVisitor& visit) override;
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
    // Damage met: the file is checked again next time.
    void noteDamage(const class SqliteError& error);
    [[noreturn]] void fail(const class SqliteError& error);

    std::filesystem::path path_;
    std::unique_ptr<SqliteDb> db_;
    bool empty_ = false;  // read before any race was stored: no tables yet
    std::optional<std::filesystem::path> pageCheck_;
    // A writer's data_version once its pages were known sound; none once
    // it met damage.
    std::optional<std::int64_t> soundAt_;
};

}  // namespace zeltran
