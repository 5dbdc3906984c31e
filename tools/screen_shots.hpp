#pragma once
// The screens shown in the user guide, taken from the program itself on
// scripted devices, so the pictures cannot drift from what it shows.
#include <string>
#include <vector>

#include "console/screen.hpp"

namespace zeltran::images {

// The title screen waiting at "Press any key when you are ready to
// continue...".
Screen titleScreenShot();

// The results table of a three-horse race, at the hard-copy question. The
// run works in a fresh temporary folder, so no ZELTRAN.CFG of the caller's
// changes the figures.
Screen resultsScreenShot();

// The summary of a race's results typed in --results: a dead heat for 1st
// and a scratch, at "Is all of this information correct (y/n)".
Screen resultsEntryScreenShot();

struct ScreenImage {
    std::string fileName;  // in docs/images
    std::string title;     // the picture's description
    Screen (*shoot)();
};

// Every picture of the guide, in a fixed order.
const std::vector<ScreenImage>& screenImages();

}  // namespace zeltran::images
