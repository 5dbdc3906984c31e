// Odds as typed and the tote board file: any bytes are refused with a
// reason, or read as odds within the tote's bounds whose text reads back
// as the same odds; a board's every line is a horse with such odds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.hpp"
#include "race/tote_odds.hpp"
#include "stats/tote_board.hpp"

namespace {

void checkOdds(const zeltran::Odds& odds) {
    using zeltran::fuzz::check;
    check(odds.denominator > 0 && odds.numerator > 0);
    check(odds.toOne() >= zeltran::shortestOdds.toOne() && odds.toOne() <= zeltran::longestOdds.toOne());
    const zeltran::Outcome<zeltran::Odds> again = zeltran::readOdds(zeltran::oddsText(odds));
    check(again.ok() && *again == odds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zeltran::fuzz::check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const zeltran::Outcome<zeltran::Odds> odds = zeltran::readOdds(text);
    if (odds) {
        checkOdds(*odds);
    } else {
        check(!odds.problem()->empty());
    }
    const auto board = zeltran::readToteBoard(text);
    if (!board) {
        check(board.problem()->rfind("line ", 0) == 0);
        return 0;
    }
    for (const zeltran::ToteLine& line : *board) {
        check(line.race >= 1 && !line.horse.empty());
        checkOdds(line.odds);
    }
    return 0;
}
