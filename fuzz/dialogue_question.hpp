#pragma once
// The question the program asks while it waits for input, as one line of
// text for the list of questions a corpus reaches.
#include <string>

namespace zeltran {
class Screen;
}  // namespace zeltran

namespace zeltran::fuzz {

// The cursor row, trimmed, after "col N" (where it starts, which tells apart
// questions of the same words), with the row above when that row begins the
// same question: both start at one column, and the row above is no answered
// question and no message (those have a '?' or a '.'). A wait on a blank row
// is named by the nearest text. The horse's name, as a word, reads "<name>".
std::string questionAt(const Screen& screen, const std::string& horseName);

}  // namespace zeltran::fuzz
