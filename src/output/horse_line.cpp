#include "output/horse_line.hpp"

#include "console/using_format.hpp"
#include "race/records.hpp"

namespace zeltran {

std::string horseLine(const HorseRow& row, int blanksBeforeComments) {
    std::string line;
    line += formatUsing("\\                  \\", row.name);
    line += row.ratingOpenMark;
    line += formatUsing("###", row.esi);
    line += formatUsing("  ###", row.fsi);
    line += formatUsing("  +#.#", row.avgClass);
    line += formatUsing("   ### ", row.pcr);
    line += row.ratingCloseMark;
    line += "  ";
    line += formatUsing("\\\\", row.rec);
    line += " ";
    line += formatUsing("\\\\", row.rl);
    line += " ";
    line += formatUsing("\\\\", row.str);
    line += " ";
    line += row.abilityOpenMark;
    line += formatUsing("##.#", row.abilityTime);
    line += row.abilityCloseMark;
    line.append(static_cast<std::size_t>(blanksBeforeComments), ' ');
    line += row.comments;
    return line;
}

}  // namespace zeltran
