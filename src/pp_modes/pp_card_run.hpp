#pragma once
// A card's answers typed through the real dialogue on devices of its own,
// as a handicapper types them: each answer when its question comes, a key
// for each wait for one, no screen. The dialogue decides what it asks; the
// journal it keeps is the card's journal, as a run on the terminal keeps it.
#include <functional>
#include <optional>
#include <string>

#include "console/devices.hpp"
#include "numbers/outcome.hpp"
#include "pastperf/pp_answers.hpp"

namespace zeltran {

// The journal, header and all, of a run that came to its farewell with
// every answer taken; or why it did not: the question no answer was given
// to, or the run's end. `settingsFile` is ZELTRAN.CFG as the run reads it,
// `settingsMissing` whether that read found none; `folder` is the working
// folder the header records.
Outcome<std::string> typeCard(const pastperf::CardAnswers& card, SettingsFile& settingsFile,
                              const std::function<bool()>& settingsMissing, const std::string& folder);

}  // namespace zeltran
