// A journal replayed through the whole program, as --report and --csv do:
// any lines after the format line end the run, never hang it; one message
// at most; whole reports only; the same text gives the same bytes.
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

std::size_t lines(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += c == '\n';
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = "zeltran card journal 1\n" + std::string(reinterpret_cast<const char*>(data), size);
    const Written report = batch(BatchKind::report, text);
    check(report.status == 0 || report.status == 1);
    check(lines(report.err) <= 1 && (report.status == 0 || lines(report.err) == 1));
    check(report.out.empty() || report.out.ends_with("\r\n\r\n"));

    const Written csv = batch(BatchKind::csv, text);
    check(csv.status == report.status && csv.err == report.err);
    // A journal refused before any race gets not even the header.
    check(csv.out.empty() ? report.out.empty() && csv.status == 1
                          : csv.out.starts_with("track,date,race,") && csv.out.ends_with("\r\n"));

    const Written again = batch(BatchKind::report, text);
    check(again.out == report.out && again.err == report.err);
    return 0;
}
