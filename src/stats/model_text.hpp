#pragma once
// The odds model as text of 80 columns: its coefficients, how it fits, and
// how it did on races it was not fitted on.
#include <optional>
#include <string>
#include <vector>

#include "stats/model_check.hpp"
#include "stats/odds_model.hpp"

namespace zeltran {

// Why there is no odds model yet, in lines of 80 columns: how many races it
// has and how many more it needs. None when there are enough.
std::vector<std::string> tooFewForModel(const OddsModel& model);

// The whole model, or the lines of tooFewForModel; ASCII only unless
// `unicode`.
std::vector<std::string> modelText(const OddsModel& model, const std::optional<ModelCheck>& check, bool unicode = true);

}  // namespace zeltran
