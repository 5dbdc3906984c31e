#pragma once
// One horse's figures as a line of text, shared by the screen table and the
// race report.
#include <string>

namespace zeltran {

struct HorseRow;

// The pieces from the name to the comments, each through its format. The
// screen puts one blank before the comments, the report two.
std::string horseLine(const HorseRow& row, int blanksBeforeComments);

}  // namespace zeltran
