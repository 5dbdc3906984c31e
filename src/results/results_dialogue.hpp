#pragma once
// --results: the results of a race of the card library, typed after the
// races in the dialogue's own style: the race, its starters, each rated
// horse's finish or scratch, the payoffs, and a summary to confirm.
namespace zeltran {

class CardLibrary;
class Console;

// Race after race until the user ends; each confirmed race's results are
// stored in one transaction. Throws LibraryFault.
void enterResults(Console& console, CardLibrary& library);

}  // namespace zeltran
