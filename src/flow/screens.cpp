#include "flow/screens.hpp"

#include "console/console.hpp"

namespace zeltran {

void showTitleScreen(Console&) {}

void drawBannerFrame(Console& console) {
    console.clearScreen();
    console.setViewport(5, 19);
    console.clearViewport();
}

void showFarewell(Console& console) {
    console.printLine();
    console.printLine();
    console.printLine();
    console.tabTo(10);
    console.printText("Thanks for using the ");
    console.printLine("ZELTRAN Thoroughbred Handicapper.");
    console.printLine();
    console.printLine();
}

}  // namespace zeltran
