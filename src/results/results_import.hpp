#pragma once
// --import-results: the results of races in bulk from CSV, all in one
// transaction or none.
#include <optional>
#include <string>
#include <string_view>

#include "race/card_library.hpp"

namespace zeltran {

// The header line the file begins with.
constexpr std::string_view resultsCsvColumns = "track,date,race,horse,finish,win,place,show";

struct ResultsImport {
    int races = 0;  // races that got results
    // "line 7: ..." for the first line that cannot be taken; then nothing was.
    std::optional<std::string> problem;
};

// Horses are matched by name, in capitals, to the rated horses of their
// race in `library`. A race's starters are the horses that finished, or
// its highest position when that is more. Throws LibraryFault.
ResultsImport importResults(std::string_view csv, CardLibrary& library);

}  // namespace zeltran
