#pragma once
// The 80x25 screen as an SVG picture, for the user guide.
#include <string>
#include <string_view>

namespace zeltran {

class Screen;

namespace images {

// A text grid in the 16-colour text palette: backgrounds as rectangles,
// characters in their foreground colour, box characters in their Unicode
// forms, and the cursor as a bar under its cell. The same screen always
// gives the same bytes.
std::string screenToSvg(const Screen& screen, std::string_view title);

}  // namespace images
}  // namespace zeltran
