// Lists the questions a corpus of dialogue scripts reaches: each file (or
// every file of each folder) given is run once with the checks of the fuzz
// target, and the cursor row of every question asked is collected.
//   dialogue_prompts fuzz/seeds/fuzz_dialogue [more folders or files]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dialogue_run.hpp"

namespace fs = std::filesystem;
using zeltran::fuzz::DialogueEnd;

namespace {

const char* endName(DialogueEnd end) {
    switch (end) {
        case DialogueEnd::farewell: return "the farewell";
        case DialogueEnd::generalFailure: return "the general failure";
        case DialogueEnd::atQuestion: break;
    }
    return "a question";
}

std::vector<fs::path> inputsOf(int first, int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = first; i < argc; ++i) {
        const fs::path given = fs::absolute(argv[i]);
        if (fs::is_directory(given)) {
            for (const fs::directory_entry& entry : fs::directory_iterator(given))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else {
            inputs.push_back(given);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::string(argv[1]) == "-v";
    const int first = verbose ? 2 : 1;
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [-v] CORPUS_FOLDER_OR_FILE...\n", argv[0]);
        return 2;
    }
    const std::vector<fs::path> inputs = inputsOf(first, argc, argv);

    std::map<std::string, int> filesReaching;
    std::map<DialogueEnd, int> ends;
    for (const fs::path& input : inputs) {
        const std::string bytes = readBytes(input);
        const auto result =
            zeltran::fuzz::runDialogue(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), true);
        ++ends[result.end];
        if (verbose) {
            std::printf("%s: ends in %s\n", input.filename().c_str(), endName(result.end));
            for (const std::string& prompt : result.prompts) std::printf("    %s\n", prompt.c_str());
        }
        for (const std::string& prompt : std::set<std::string>(result.prompts.begin(), result.prompts.end()))
            ++filesReaching[prompt];
    }

    std::printf("%zu inputs: %d ended in the farewell, %d in the general failure, %d at a question\n", inputs.size(),
                ends[DialogueEnd::farewell], ends[DialogueEnd::generalFailure], ends[DialogueEnd::atQuestion]);
    std::printf("%zu distinct question rows (inputs reaching each):\n", filesReaching.size());
    for (const auto& [prompt, count] : filesReaching) std::printf("%6d  %s\n", count, prompt.c_str());
    return 0;
}
