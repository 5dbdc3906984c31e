#pragma once
// The title screen, the banner frame around the dialogue area and the
// farewell line.
namespace zeltran {

class Console;

void showTitleScreen(Console& console);
// Leaves the viewport at rows 5 to 19, cleared, bright white on black.
void drawBannerFrame(Console& console);
void showFarewell(Console& console);

}  // namespace zeltran
