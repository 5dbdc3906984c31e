#include "console/devices.hpp"
#include "table/race_report.hpp"

namespace zeltran {

void writeRaceReport(Printer& printer, const RaceReport& report) {
    printer.begin();
    for (const std::string& line : report) printer.writeLine(line);
    printer.end();
}

void writeRaceReport(ResultsFiles& files, const std::string& fileName, const RaceReport& report) {
    files.append(fileName, reportBytes(report));
}

}  // namespace zeltran
