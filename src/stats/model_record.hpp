#pragma once
// A fitted odds model as text, to be kept between runs: refitting the
// library every time costs more than a card's whole odds line.
#include <optional>
#include <string>
#include <string_view>

#include "stats/odds_model.hpp"

namespace zeltran {

// The model under `stamp`, which says what it was fitted on.
std::string modelRecord(const OddsModel& model, std::string_view stamp);

// The model of a record made under the same stamp; none for another stamp,
// a record that does not read, or one whose numbers no fit gives (not
// finite, a negative count or standard error): then the model is fitted
// again.
std::optional<OddsModel> modelOfRecord(std::string_view record, std::string_view stamp);

// The model of a record that reads, under whatever stamp: the last fit of
// a library written since, a start near the fit of the library as it is.
std::optional<OddsModel> modelOfAnyRecord(std::string_view record);

}  // namespace zeltran
