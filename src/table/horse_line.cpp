#include "table/horse_line.hpp"

#include "numbers/using_format.hpp"
#include "race/records.hpp"

namespace zeltran {
namespace {

const char* openBracket(bool inBrackets) { return inBrackets ? "[" : " "; }
const char* closeBracket(bool inBrackets) { return inBrackets ? "]" : " "; }

}  // namespace

std::string horseLine(const HorseRow& row, int blanksBeforeComments) {
    std::string line;
    line += formatUsing("\\                  \\", row.name);
    const HorseFigures& r = row.figures;
    line += openBracket(r.ratingInBrackets);
    line += formatUsing("###", r.esi);
    line += formatUsing("  ###", r.fsi);
    line += formatUsing("  +#.#", r.avgClass);
    line += formatUsing("   ### ", r.pcr);
    line += closeBracket(r.ratingInBrackets);
    line += "  ";
    line += formatUsing("\\\\", markText(r.rec));
    line += " ";
    line += formatUsing("\\\\", markText(r.rl));
    line += " ";
    line += formatUsing("\\\\", markText(r.str));
    line += " ";
    line += openBracket(r.abilityInBrackets);
    line += formatUsing("##.#", r.abilityTime);
    line += closeBracket(r.abilityInBrackets);
    line.append(static_cast<std::size_t>(blanksBeforeComments), ' ');
    line += r.comments;
    return line;
}

}  // namespace zeltran
