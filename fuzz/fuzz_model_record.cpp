// The odds model's record, read back from the cache folder: any bytes are
// no model or a model whose record reads back as the same model.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "stats/model_record.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zeltran::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto model = zeltran::modelOfRecord(text, "stamp");
    if (!model) return 0;
    const auto again = zeltran::modelOfRecord(zeltran::modelRecord(*model, "stamp"), "stamp");
    check(again.has_value());
    check(again->coefficients == model->coefficients && again->standardErrors == model->standardErrors &&
          again->seen == model->seen && again->races == model->races &&
          again->incompleteRaces == model->incompleteRaces && again->logLikelihood == model->logLikelihood);
    return 0;
}
