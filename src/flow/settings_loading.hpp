#pragma once
// The settings, read once at start-up from ZELTRAN.CFG.
#include "race/settings.hpp"

namespace zeltran {

class CardConsole;
class Console;

// Reads ZELTRAN.CFG through the console's settings file. When the file
// cannot be read, or only its pause is out of range, a notice saying which
// stays at the cursor for 2 seconds.
Settings loadSettings(CardConsole& console);

}  // namespace zeltran
