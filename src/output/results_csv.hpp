#pragma once
// The results of a race as CSV: one row per rated horse, plain values.
#include <cstdint>
#include <string>

namespace zeltran {

struct RaceCard;
struct HorseTable;

// The header row.
std::string resultsCsvHeader();

// The rows of the race's rated horses, in entry order.
std::string resultsCsvRows(const RaceCard& card, const HorseTable& table, std::int16_t ratedCount);

}  // namespace zeltran
