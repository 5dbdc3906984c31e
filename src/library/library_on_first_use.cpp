#include "library/library_on_first_use.hpp"

namespace zeltran {

CardLibrary& LibraryOnFirstUse::library() {
    if (!library_) library_ = open_();
    return *library_;
}

std::vector<Stored> LibraryOnFirstUse::storeRaces(std::span<const LibraryRace> races) {
    return library().storeRaces(races);
}

void LibraryOnFirstUse::eachRace(const RaceFilter& filter, const RaceVisitor& visit) {
    library().eachRace(filter, visit);
}

void LibraryOnFirstUse::storeResults(const std::vector<TypedResults>& results, ResultsCover cover) {
    library().storeResults(results, cover);
}

void LibraryOnFirstUse::storeResults(const std::vector<std::pair<RaceKey, RaceResults>>& results) {
    library().storeResults(results);
}

}  // namespace zeltran
