// The whole program on scripted devices: answers, keys, pauses cut short,
// printer and file faults and settings files, all decoded from the input
// (dialogue_script.hpp). Every run ends at a question, in the farewell or in
// the general failure; it never crashes, never loops without asking, and
// never lets an exception out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue_run.hpp"

namespace {

// A crash inside a run happens in the scratch folder; without a prefix of
// its own the fuzzer would leave the crashing input there.
void keepArtifactsHere(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::string_view((*argv)[i]).starts_with("-artifact_prefix=")) return;
    std::string here(4096, '\0');
    if (::getcwd(here.data(), here.size()) == nullptr) return;
    here.resize(here.find('\0'));
    static std::string flag = "-artifact_prefix=" + here + "/";
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.push_back(flag.data());
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    keepArtifactsHere(argc, argv);
    zeltran::fuzz::makeScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)zeltran::fuzz::runDialogue(data, size);
    return 0;
}
