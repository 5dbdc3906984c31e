#include "console/menu.hpp"

#include "console/console.hpp"

namespace zeltran {

void printMenu(Console& console, std::span<const std::string_view> lines) {
    for (const std::string_view line : lines) {
        console.tabTo(20);
        console.printLine(line);
    }
    console.printLine();
    console.printLine();
}

}  // namespace zeltran
