// A journal explained, as --explain does: it meets a journal as --report
// does (status and message), its lines fit 80 columns, and the same text
// gives the same explanation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_batch.hpp"
#include "fuzz_check.hpp"

using namespace zeltran;
using zeltran::fuzz::batch;
using zeltran::fuzz::check;
using zeltran::fuzz::Written;

namespace {

bool fitsEightyColumns(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos || end - start > 80) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = "zeltran card journal 1\n" + std::string(reinterpret_cast<const char*>(data), size);
    const Written report = batch(BatchKind::report, text);
    const Written explained = batch(BatchKind::explain, text);
    check(explained.status == report.status);
    // The general failure is told apart: the explanation keeps the race it stopped.
    if (explained.err != report.err) check(explained.err.find("general failure") != std::string::npos);
    check(explained.out.empty() ||
          explained.out.starts_with("ZELTRAN Thoroughbred Handicapper: how the figures were reached\n"));
    check(fitsEightyColumns(explained.out));

    const Written again = batch(BatchKind::explain, text);
    check(again.out == explained.out && again.err == explained.err);
    return 0;
}
