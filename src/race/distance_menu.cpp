#include "race/distance_menu.hpp"

#include "console/console.hpp"
#include "race/records.hpp"

namespace zeltran {

void printDistanceMenu(Console& console) {
    for (const std::string_view line : distanceMenuLines) {
        console.tabTo(20);
        console.printLine(line);
    }
    console.printLine();
    console.printLine();
}

}  // namespace zeltran
