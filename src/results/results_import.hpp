#pragma once
// --import-results: the results of races in bulk from CSV, all in one
// transaction or none.
#include <string_view>

#include "numbers/outcome.hpp"
#include "race/card_library.hpp"

namespace zeltran {

// The columns of the header line the file begins with, in any order; an
// `entry` column (the horse's place in the order entered, from 1) may
// follow, to tell two rated horses of one name apart, and `odds` (the
// final odds) and `morning_line`, as the tote shows them, empty when not
// known. A file without one of those leaves the odds stored as they were.
constexpr std::string_view resultsCsvColumns = "track,date,race,horse,finish,win,place,show";

// Horses are matched by name, in capitals, to the rated horses of their
// race in `library`. Only the horses named get results; the race's others
// keep theirs. Tied horses take as many places as there are of them, in
// the race as the file leaves it (the stored results of the horses it does
// not name, and its lines). A race's starters are those stored, or more
// when the results after the file need more: the horses that finished, or
// the last place taken. The count of races that got results, or "line 7:
// ..." for the first line that cannot be taken; then nothing was. Throws
// LibraryFault.
Outcome<int> importResults(std::string_view csv, CardLibrary& library);

}  // namespace zeltran
