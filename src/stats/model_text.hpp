#pragma once
// The odds model as text of 80 columns: its coefficients, how it fits, and
// how it did on races it was not fitted on.
#include <optional>
#include <string>
#include <vector>

#include "stats/model_check.hpp"
#include "stats/odds_model.hpp"
#include "stats/second_stage.hpp"

namespace zeltran {

// Why there is no odds model yet, in lines of 80 columns: how many races it
// has and how many more it needs. None when there are enough.
std::vector<std::string> tooFewForModel(const OddsModel& model);

// The whole model, or the lines of tooFewForModel; ASCII only unless
// `unicode`.
std::vector<std::string> modelText(const OddsModel& model, const std::optional<ModelCheck>& check, bool unicode = true);

// The public in the model: the second stage's weights and, when the older
// four fifths had enough races with final odds, its held-out table beside
// the public alone and the model alone; or why there is none (`withOdds`:
// the fitted races with every starter's final odds).
std::vector<std::string> secondStageText(const std::optional<SecondStage>& stage,
                                         const std::optional<SecondStageCheck>& check, int withOdds,
                                         bool unicode = true);

// The model's coefficients as CSV, `term,coefficient,std_error`, a feature
// not seen with both empty; the second stage's after them as `model` and
// `public` when there is one.
std::string modelCsv(const OddsModel& model, const std::optional<SecondStage>& stage);

}  // namespace zeltran
