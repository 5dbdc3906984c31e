#pragma once
// The race report: the lines that go to the printer and into a results file.
#include <string>
#include <string_view>
#include <vector>

namespace zeltran {

struct RaceCard;
struct HorseTable;
class Printer;
class ResultsFiles;

// The lines in order, without line ends.
using RaceReport = std::vector<std::string>;

// Empty lines after the last rule: the printer gets one more than the file.
constexpr int printerClosingLines = 2;
constexpr int fileClosingLines = 1;

// The text between the frame pieces of the version line.
constexpr std::string_view creditText = "   ZELTRAN Systems  (C) 1994-2026  ";
static_assert(creditText.size() == 35);

RaceReport raceReport(const RaceCard& card, const HorseTable& table, int ratedCount, int closingEmptyLines);

// Every line followed by CR LF, empty ones included.
std::string reportBytes(const RaceReport& report);

// Send the report as one hard copy; OutputFault comes through.
void writeRaceReport(Printer& printer, const RaceReport& report);
// Append the report to the named file in one piece; OutputFault comes
// through, with the file left as it was.
void writeRaceReport(ResultsFiles& files, const std::string& fileName, const RaceReport& report);

}  // namespace zeltran
