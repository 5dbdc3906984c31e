#pragma once
// One whole run of the program on a decoded script, with the checks of how
// a run may end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zeltran::fuzz {

enum class DialogueEnd { atQuestion, farewell, generalFailure };

struct DialogueResult {
    DialogueEnd end = DialogueEnd::atQuestion;
    // The cursor row at every question, when asked for.
    std::vector<std::string> prompts;
};

// Makes the process's scratch folder, where every run finds its own
// ZELTRAN.CFG; removed when the process exits normally. Call once.
void makeScratchFolder();

// Runs the program in the scratch folder (the working folder is the old one
// again afterwards). Aborts on any finding.
DialogueResult runDialogue(const std::uint8_t* data, std::size_t size, bool logPrompts = false);

}  // namespace zeltran::fuzz
