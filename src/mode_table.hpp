#pragma once
// Every mode and option of the command line, and the runner of a mode.
#include <span>
#include <string_view>

#include "command_line.hpp"

namespace zeltran {

// The modes in the order of their usage lines; the settings in the order a
// line is checked for them.
std::span<const ModeEntry> modeEntries();
std::span<const SettingEntry> settingEntries();
// Two modes given are refused in the words of the first family of these
// that one of them is in.
std::span<const Family* const> familiesFirstToLast();
// The help below the usage lines.
extern const std::string_view helpText;

// The runner of the line's mode, or the refusal; its exit status.
int runMode(const CommandLine& line);

}  // namespace zeltran
