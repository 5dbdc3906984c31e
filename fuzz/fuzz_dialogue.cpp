// The whole program on scripted devices: answers, keys, pauses cut short,
// printer and file faults and settings files, all decoded from the input
// (dialogue_script.hpp). Every run ends at a question, in the farewell or in
// the general failure; it never crashes, never loops without asking, and
// never lets an exception out.
#include <cstddef>
#include <cstdint>

#include "dialogue_run.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zeltran::fuzz::runDialogue(data, size);
    return 0;
}
