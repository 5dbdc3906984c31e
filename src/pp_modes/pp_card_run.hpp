#pragma once
// A card's answers typed through the real dialogue on devices of its own,
// as a handicapper types them: each answer when its question comes, a key
// for each wait for one, no screen. The dialogue decides what it asks; the
// journal it keeps is the card's journal, as a run on the terminal keeps it.
#include <functional>
#include <optional>
#include <string>

#include "console/devices.hpp"
#include "pastperf/pp_answers.hpp"

namespace zeltran {

struct TypedCard {
    // The journal, header and all; empty unless the run came to its farewell
    // with every answer taken.
    std::string journal;
    // Why it did not: the question no answer was given to, or the run's end.
    std::optional<std::string> problem;
};

// `settingsFile` is ZELTRAN.CFG as the run reads it, `settingsMissing`
// whether that read found none; `folder` is the working folder the header
// records.
TypedCard typeCard(const pastperf::CardAnswers& card, SettingsFile& settingsFile,
                   const std::function<bool()>& settingsMissing, const std::string& folder);

}  // namespace zeltran
