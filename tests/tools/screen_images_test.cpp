// The pictures of the user guide are the program's own screens: taken
// afresh, they must equal the committed files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "screen_shots.hpp"
#include "support/screen_text.hpp"
#include "support/session.hpp"
#include "svg_image.hpp"

namespace zeltran {
namespace {

std::string rowOf(const Screen& screen, int row) {
    std::string text = screen.rowText(row);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::size_t count(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(ScreenImages, CommittedPicturesMatchTheProgram) {
    for (const images::ScreenImage& image : images::screenImages()) {
        const std::filesystem::path committed = std::filesystem::path(ZELTRAN_IMAGES_DIR) / image.fileName;
        ASSERT_TRUE(std::filesystem::exists(committed)) << committed << " is missing: run make images";
        EXPECT_TRUE(images::screenToSvg(image.shoot(), image.title) == test::readFile(committed))
            << committed << " no longer shows what the program shows: run make images";
    }
}

TEST(ScreenImages, TitleShotWaitsForTheKey) {
    const Screen screen = images::titleScreenShot();
    EXPECT_EQ(rowOf(screen, 3), "                    \xBA           Z E L T R A N           \xBA");
    EXPECT_EQ(rowOf(screen, 23), "                 Press any key when you are ready to continue...");
    EXPECT_EQ(screen.cursorRow(), 20);
    EXPECT_EQ(screen.cursorCol(), 65);
}

TEST(ScreenImages, ResultsShotHoldsThreeRatedHorsesAtTheHardCopyQuestion) {
    const Screen screen = images::resultsScreenShot();
    EXPECT_EQ(rowOf(screen, 6), "     Horse                ESI  FSI  Class  PCR  Rec RL Str  Time  Comments");
    EXPECT_EQ(rowOf(screen, 8), "     RIVER LANTERN         62   68  +0.4   125    n  +  n  [70.3]");
    EXPECT_EQ(rowOf(screen, 9), "     MIDNIGHT RALLY        48   65  +0.3   103    +  n  n   71.3  ig,sg,w,");
    EXPECT_EQ(rowOf(screen, 10), "     SLEEPY HOLLOW       [ 56   67  -0.3   107 ]  L  x  x  [72.2]");
    EXPECT_EQ(rowOf(screen, 11), "");
    EXPECT_EQ(rowOf(screen, 18), "           Do you want to print a hard copy of these results (y/n)?");
    EXPECT_EQ(screen.cursorRow(), 18);
}

TEST(ScreenImages, ResultsEntryShotHoldsADeadHeatAndAScratchAtTheSummaryQuestion) {
    const Screen screen = images::resultsEntryScreenShot();
    EXPECT_EQ(rowOf(screen, 5), "     BELMONT  06/15/1994  Race 3 (6 furlongs)");
    EXPECT_EQ(rowOf(screen, 7), "         Horse                 Finish        Odds       Win     Place      Show");
    EXPECT_EQ(rowOf(screen, 8), "      1. RIVER LANTERN         1st (dh)       9-5      5.40      3.60      2.80");
    EXPECT_EQ(rowOf(screen, 9), "      2. MIDNIGHT RALLY        scratched");
    EXPECT_EQ(rowOf(screen, 10), "      3. SLEEPY HOLLOW         1st (dh)       7-2      7.20      4.40      3.20");
    EXPECT_EQ(rowOf(screen, 12), "     Starters: 9");
    EXPECT_EQ(rowOf(screen, 14), "                   Is all of this information correct (y/n)?") << screen.toText();
}

TEST(ScreenImages, SvgEscapesTextAndMergesRuns) {
    Screen screen;
    screen.setColor(lightRed, red);
    test::putText(screen, "a<b&\"c'");
    screen.setColor(brightWhite, red);
    test::putText(screen, "  \xCD\xCD");
    const std::string svg = images::screenToSvg(screen, "<odd & title>");

    EXPECT_NE(svg.find("<title>&lt;odd &amp; title&gt;</title>"), std::string::npos);
    // One text for the light red run, one for the white run after the blanks.
    EXPECT_NE(svg.find("x=\"0\" y=\"14\" textLength=\"63\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#FF5555\">"
                       "a&lt;b&amp;&quot;c&apos;</text>"),
              std::string::npos);
    EXPECT_NE(svg.find("x=\"81\" y=\"14\" textLength=\"18\" lengthAdjust=\"spacingAndGlyphs\" fill=\"#FFFFFF\">"
                       "\u2550\u2550</text>"),
              std::string::npos);
    EXPECT_EQ(count(svg, "<text "), 2u);
    // The eleven red cells are one rectangle on the black ground.
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"99\" height=\"18\" fill=\"#AA0000\"/>"), std::string::npos);
    EXPECT_EQ(count(svg, "fill=\"#AA0000\""), 1u);
    EXPECT_EQ(svg, images::screenToSvg(screen, "<odd & title>"));
}

}  // namespace
}  // namespace zeltran
