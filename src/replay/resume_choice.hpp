#pragma once
// Which card journal a resume goes on with, and which journals it refuses
// outright. The files are read by the caller: this is the rule alone.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_reader.hpp"
#include "replay/journal_replay.hpp"

namespace zeltran {

class SettingsFile;

struct PickedJournal {
    std::filesystem::path path;
    // As it was read and replayed to tell that it was not finished.
    std::string bytes;
    ReplayRun replay;
};

// The journal written last that holds an answer, whose run was started in
// `here` and has not come to its end, and that no other run holds (`held`).
// A journal of version 1 does not say where it was started: it is resumed
// only by its name. `bytesOf` gives a journal's bytes, nothing when they
// cannot be read; a journal is read only when those after it are passed over.
using JournalHeld = std::function<bool(const std::filesystem::path&)>;
using JournalBytes = std::function<std::optional<std::string>(const std::filesystem::path&)>;
std::optional<PickedJournal> pickJournalToResume(const std::vector<std::filesystem::path>& newestFirst,
                                                 std::string_view here, const JournalHeld& held,
                                                 const JournalBytes& bytesOf, SettingsFile& settingsFile);

// Why no journal was picked: `folder` is where they are looked for.
std::string noJournalToResume(const std::optional<std::string>& folder);

// A journal that cannot be resumed at all, said after its name: a first line
// that does not read (one cut short aside), or a header of version 2 or later
// that does not; answers typed after it would not read either.
std::optional<std::string> resumeRefusal(const JournalRead& read);

}  // namespace zeltran
