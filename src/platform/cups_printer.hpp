#pragma once
// The hard copy on the user's default CUPS destination, as plain text.
// libcups is loaded only when a hard copy is first asked for, so the
// program runs on machines without it.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/devices.hpp"

namespace zeltran {

class CupsPrinter : public Printer {
public:
    explicit CupsPrinter(std::string libraryName = "libcups.so.2");
    ~CupsPrinter() override;
    CupsPrinter(const CupsPrinter&) = delete;
    CupsPrinter& operator=(const CupsPrinter&) = delete;

    // Loads libcups and checks the destination: noPrinterFault without
    // libcups or a default destination, 27 out of paper, 25 stopped or not
    // accepting jobs.
    void begin() override;
    // Kept until end(), which sends the report as one job. A job that
    // fails is cancelled and gives 25.
    void writeLine(std::string_view text) override;
    void end() override;

    struct Library;

private:
    const Library& library();
    void checkDestination();

    std::string libraryName_;
    std::unique_ptr<Library> library_;
    std::string job_;
};

// What a destination's printer-state, printer-state-reasons and
// printer-is-accepting-jobs options say of printing now: nothing when a
// job can go, else the fault code.
std::optional<FaultCode> cupsDestinationFault(std::string_view state, std::string_view reasons,
                                              std::string_view accepting);

}  // namespace zeltran
