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

// Runs the program on the decoded script, ZELTRAN.CFG as it chose, all in
// memory. Aborts on any finding.
DialogueResult runDialogue(const std::uint8_t* data, std::size_t size, bool logPrompts = false);

}  // namespace zeltran::fuzz
