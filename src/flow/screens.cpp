#include "flow/screens.hpp"

#include <string>

#include "console/console.hpp"
#include "console/product.hpp"
#include "console/screen.hpp"

namespace zeltran {
namespace {

// Code page 437 box characters.
constexpr char lightShade = '\xB0';
constexpr char doubleVertical = '\xBA';
constexpr char doubleTopRight = '\xBB';
constexpr char doubleBottomRight = '\xBC';
constexpr char doubleBottomLeft = '\xC8';
constexpr char doubleTopLeft = '\xC9';
constexpr char doubleHorizontal = '\xCD';

std::string run(std::size_t count, char ch) { return std::string(count, ch); }

std::string boxLine(char left, std::size_t inner, char fill, char right) { return left + run(inner, fill) + right; }

// A frame row of exactly 80 characters: shading, the title in bright
// white, shading. printLine ends it on the same row, since the wrap after
// column 80 waits for the next character.
void titledFrameRow(Console& console, std::size_t shadeBefore, std::string_view title, std::size_t shadeAfter) {
    console.printText(std::string(1, doubleVertical) + run(shadeBefore, lightShade));
    console.setColor(brightWhite, black);
    console.printText(title);
    console.setColor(lightRed, black);
    console.printLine(run(shadeAfter, lightShade) + doubleVertical);
}

// The frames and lines below are laid out for a version of three characters.
static_assert(productVersion.size() == 3);

}  // namespace

void showTitleScreen(Console& console) {
    console.setColor(brightWhite, red);
    const std::string blankRow = boxLine(doubleVertical, 35, ' ', doubleVertical);
    const std::string box[] = {
        boxLine(doubleTopLeft, 35, doubleHorizontal, doubleTopRight),
        blankRow,
        doubleVertical + std::string("           Z E L T R A N           ") + doubleVertical,
        blankRow,
        doubleVertical + std::string("     Thoroughbred Handicapping     ") + doubleVertical,
        doubleVertical + std::string("               System              ") + doubleVertical,
        blankRow,
        boxLine(doubleBottomLeft, 35, doubleHorizontal, doubleBottomRight),
    };
    for (const std::string& line : box) {
        console.locate(std::nullopt, 21);
        console.printLine(line);
    }
    console.pauseSeconds(2);

    console.setColor(lightRed, black);
    console.printLine();
    console.printLine();
    console.printText("                            ***  Version ");
    console.printText(std::string(productVersion) + "  ***");
    console.printLine(" ");
    console.pauseSeconds(2);
    // Keys pressed while the title was building do not count as the answer.
    console.flushKeys();

    console.locate(23);
    console.tabTo(18);
    console.printLine("Press any key when you are ready to continue...");
    console.locate(20, 65);
    console.waitForKey();
    console.clearScreen();
}

void drawBannerFrame(Console& console) {
    const std::string top = boxLine(doubleTopLeft, 78, doubleHorizontal, doubleTopRight);
    const std::string bottom = boxLine(doubleBottomLeft, 78, doubleHorizontal, doubleBottomRight);

    console.clearScreen();
    console.setColor(lightRed, black);
    console.printLine(top);
    titledFrameRow(console, 21, "  " + std::string(productName) + "  ", 21);
    console.printLine(bottom);

    console.locate(21, 1);
    console.printLine(top);
    titledFrameRow(console, 32, "  Version " + std::string(productVersion) + "  ", 31);
    console.printLine(bottom);

    console.setViewport(5, 19);
    console.setColor(brightWhite, black);
    console.clearViewport();
}

void showFarewell(Console& console) {
    console.printLine();
    console.printLine();
    console.printLine();
    console.setColor(lightRed, black);
    console.tabTo(10);
    console.printText("Thanks for using the ");
    console.setColor(brightWhite, black);
    console.printLine(std::string(productName) + ".");
    console.setColor(lightRed, black);
    console.printLine();
    console.printLine();
}

}  // namespace zeltran
