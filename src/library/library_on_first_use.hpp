#pragma once
// The card library opened when it is first asked for something: a run on
// the terminal that knows its file sound shows its title without waiting
// for SQLite, and opens the file at its first results table.
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "race/card_library.hpp"

namespace zeltran {

class LibraryOnFirstUse : public CardLibrary {
public:
    // `open` throws LibraryFault when it cannot; it is tried again at the
    // next use.
    explicit LibraryOnFirstUse(std::function<std::unique_ptr<CardLibrary>()> open) : open_(std::move(open)) {}

    bool opened() const { return library_ != nullptr; }

    std::vector<Stored> storeRaces(std::span<const LibraryRace> races) override;
    void eachRace(const RaceFilter& filter, const RaceVisitor& visit) override;
    void storeResults(const std::vector<TypedResults>& results, ResultsCover cover) override;
    void storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) override;
    bool simulated() override { return library().simulated(); }

private:
    CardLibrary& library();

    std::function<std::unique_ptr<CardLibrary>()> open_;
    std::unique_ptr<CardLibrary> library_;
};

}  // namespace zeltran
